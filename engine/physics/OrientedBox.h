#pragma once
#include <cmath>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Aabb.h"

namespace sw {

// A box in world space: centre, half extents along its own axes, and the rotation of those axes.
struct OrientedBox {
  Vec3 center;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
  Quat rotation;

  Vec3 axis(int i) const {
    return rotation * (i == 0 ? Vec3::right() : i == 1 ? Vec3::up() : Vec3::forward());
  }
  Vec3 toLocal(Vec3 p) const { return rotation.inverse() * (p - center); }
  Vec3 toWorld(Vec3 local) const { return center + rotation * local; }

  Aabb bounds() const {
    Vec3 ax = axis(0), ay = axis(1), az = axis(2);
    Vec3 h{
        std::fabs(ax.x) * halfExtents.x + std::fabs(ay.x) * halfExtents.y + std::fabs(az.x) * halfExtents.z,
        std::fabs(ax.y) * halfExtents.x + std::fabs(ay.y) * halfExtents.y + std::fabs(az.y) * halfExtents.z,
        std::fabs(ax.z) * halfExtents.x + std::fabs(ay.z) * halfExtents.y + std::fabs(az.z) * halfExtents.z};
    return Aabb::around(center, h);
  }
};

}  // namespace sw
