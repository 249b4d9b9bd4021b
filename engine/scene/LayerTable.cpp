/*
 * Keeps layer names and a symmetric contact matrix, one 32-bit row per layer. Setters ignore
 * numbers outside 0 to 31; getters answer them with neutral values.
 */
#include "engine/scene/LayerTable.h"

namespace sw {

// Only the engine's own layers; a project names its others in its project file.
LayerTable::LayerTable() {
  meets_.fill(~0u);
  names_[0] = "Default";
  names_[2] = "Ignore Raycast";
  names_[5] = "UI";
}

void LayerTable::setName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) names_[layer] = std::move(name);
}

const std::string& LayerTable::name(int layer) const {
  static const std::string none;
  return (layer >= 0 && layer < 32) ? names_[layer] : none;
}

int LayerTable::layer(std::string_view name) const {
  // Unnamed layers hold empty names, so an empty query would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (names_[i] == name) return i;
  return -1;
}

LayerMask LayerTable::mask(const std::vector<std::string>& names) const {
  LayerMask m;
  for (auto& n : names) m = m | LayerMask::of(layer(n));
  return m;
}

void LayerTable::setMeet(int a, int b, bool meet) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  if (meet) {
    // Both rows change together to stay symmetric: setMeet(0, 5, false) clears bit 5 of row 0 and
    // bit 0 of row 5.
    meets_[a] |= 1u << b;
    meets_[b] |= 1u << a;
  } else {
    meets_[a] &= ~(1u << b);
    meets_[b] &= ~(1u << a);
  }
}

LayerMask LayerTable::meets(int layer) const {
  return layer >= 0 && layer < 32 ? LayerMask(meets_[layer]) : LayerMask::all();
}

LayerMask LayerTable::defaultRayLayers() const {
  int ignore = layer("Ignore Raycast");
  return ignore < 0 ? LayerMask::all() : ~LayerMask::of(ignore);
}

}  // namespace sw
