#pragma once
#include <algorithm>

#include "engine/math/Vec3.h"

namespace sw {

// Axis-aligned bounds in world space; the broadphase and the cheap rejection before exact tests.
struct Aabb {
  Vec3 min;
  Vec3 max;

  static Aabb around(Vec3 c, Vec3 half) { return {c - half, c + half}; }

  bool overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  bool contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  Aabb merged(const Aabb& o) const {
    return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)},
            {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)}};
  }
};

}  // namespace sw
