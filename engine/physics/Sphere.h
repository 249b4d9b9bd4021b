#pragma once
#include "engine/math/Vec3.h"
#include "engine/physics/Aabb.h"

namespace sw {

// A sphere in world space.
struct Sphere {
  Vec3 center;
  float radius = 0.5f;

  Aabb bounds() const { return Aabb::around(center, {radius, radius, radius}); }
};

}  // namespace sw
