#pragma once
#include <algorithm>

#include "engine/math/Vec3.h"
#include "engine/physics/Aabb.h"

namespace sw {

// A capsule in world space: every point within `radius` of the segment a-b. Equal end points make
// it a sphere.
struct Capsule {
  Vec3 a;
  Vec3 b;
  float radius = 0.5f;

  // Upright capsule of total height `height` (caps included) around `center`, along `up`.
  static Capsule along(Vec3 center, Vec3 up, float height, float radius) {
    float half = std::max(0.0f, height * 0.5f - radius);
    return {center - up * half, center + up * half, radius};
  }

  Aabb bounds() const {
    Vec3 r{radius, radius, radius};
    Aabb ea = Aabb::around(a, r);
    return ea.merged(Aabb::around(b, r));
  }
};

}  // namespace sw
