#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/LayerMask.h"

namespace sw {

// The project's 32 numbered layer names. Unnamed layers have an empty name.
class LayerTable {
 public:
  LayerTable();
  void setName(int layer, std::string name);
  const std::string& name(int layer) const;
  // -1 when no layer has this name.
  int layer(std::string_view name) const;
  // Mask of the named layers; unknown names add nothing.
  LayerMask mask(const std::vector<std::string>& names) const;
  // Every layer but "Ignore Raycast": what ray casts test unless told otherwise.
  LayerMask defaultRayLayers() const;
  // Whether colliders of two layers can be in contact (triggers); every pair can unless told.
  void setMeet(int a, int b, bool meet);
  LayerMask meets(int layer) const;

 private:
  std::array<std::string, 32> names_;
  std::array<uint32_t, 32> meets_;
};

}  // namespace sw
