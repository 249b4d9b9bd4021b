/*
 * Works out how large a canvas appears and in what order things are drawn. scaleFactor() feeds the
 * current screen size to scaleFactorFor, which needs no world. inDrawOrder sorts the outermost
 * canvases, and drawOrder then lists the elements inside one of them.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/UIRect.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(Canvas, Behaviour) {
  t.field("referenceResolution", &Canvas::referenceResolution).range(1, ranges::kExtent);
  t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight).range(0, 1);
  t.field("sortOrder", &Canvas::sortOrder).range(-ranges::kCount, ranges::kCount);
}

// Blends the two ratios as logarithms. For a 3840x1080 screen, a 1920x1080 reference and a match
// of 0.5, the logs are 1 and 0, the blend is 0.5 and the scale about 1.41. A size of zero or less
// has no usable logarithm and gives 1.
float Canvas::scaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float byWidth = std::log2(screen.x / reference.x);
  float byHeight = std::log2(screen.y / reference.y);
  float m = clampf(match, 0, 1);
  return std::exp2(byWidth + (byHeight - byWidth) * m);
}

float Canvas::scaleFactor() const {
  return scaleFactorFor(world().system<Input>().screenSize(), referenceResolution, matchWidthOrHeight);
}

namespace {
// An object without a UIRect adds nothing itself, but its children are still visited.
void collect(Transform& t, std::vector<UIRect*>& out) {
  if (!t.gameObject().activeInHierarchy()) return;
  if (auto* r = t.gameObject().getComponent<UIRect>()) out.push_back(r);
  for (Transform* c : t.children()) collect(*c, out);
}
}  // namespace

void Canvas::drawOrder(std::vector<UIRect*>& out) const { collect(transform(), out); }

void Canvas::inDrawOrder(World& w, std::vector<Canvas*>& out) {
  // Entries the caller already had in the list are neither filtered nor sorted.
  size_t from = out.size();
  w.findAll(out);
  // A canvas inside another canvas is drawn as part of it.
  out.erase(std::remove_if(out.begin() + from, out.end(),
                           [](Canvas* c) {
                             // The search starts at the parent so that a canvas does not find
                             // itself.
                             Transform* p = c->transform().parent();
                             return !c->isActiveAndEnabled() ||
                                    (p && p->gameObject().getComponentInParent<Canvas>());
                           }),
            out.end());
  // findAll gives creation order, so a stable sort keeps it for equal sort orders.
  std::stable_sort(out.begin() + from, out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

}  // namespace sw
