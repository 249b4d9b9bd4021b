/*
 * Registers a line's fields and turns its points into world space for drawing.
 */
#include "engine/render/LineDrawer.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(LineDrawer, Behaviour) {
  t.field("positions", &LineDrawer::positions).range(-ranges::kExtent, ranges::kExtent);
  t.field("width", &LineDrawer::width).range(0, ranges::kExtent);
  t.field("color", &LineDrawer::color).range(0, 1);
  t.field("worldSpace", &LineDrawer::worldSpace);
  t.field("loop", &LineDrawer::loop);
}

std::vector<Vec3> LineDrawer::worldPositions() const {
  // Stored points are already final here, so moving the object leaves them alone. The closing
  // segment of a loop is not added.
  if (worldSpace) return positions;
  std::vector<Vec3> out;
  out.reserve(positions.size());
  for (Vec3 p : positions) out.push_back(transform().transformPoint(p));
  return out;
}

}  // namespace sw
