#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Behaviour.h"

namespace sw {

// A polyline through its points (in world space, or in the object's space without
// `worldSpace`), drawn while enabled: aiming lines, build previews, range rings.
class LineDrawer : public Behaviour {
  SW_TYPE(LineDrawer)
 public:
  std::vector<Vec3> positions;
  float width = 0.1f;
  Color color = Color::white();
  bool worldSpace = true;
  bool loop = false;  // joins the last point back to the first

  int positionCount() const { return static_cast<int>(positions.size()); }
  // New points are at the origin; extra points are dropped.
  void setPositionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
  // Out-of-range indices are ignored.
  void setPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) positions[i] = p;
  }
  Vec3 position(int i) const { return (i >= 0 && i < positionCount()) ? positions[i] : Vec3{}; }
  // Points as drawn, in world space.
  std::vector<Vec3> worldPositions() const;
};

}  // namespace sw
