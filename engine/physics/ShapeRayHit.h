#pragma once
#include "engine/math/Vec3.h"

namespace sw {

// Where a ray meets a shape's surface.
struct ShapeRayHit {
  float distance = 0;
  Vec3 point;
  Vec3 normal;  // outward surface normal at the point
};

}  // namespace sw
