/*
 * Registers the sphere collider's radius as a designer field and gives the collider's sphere in
 * world space.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(SphereCollider, Collider) { t.field("radius", &SphereCollider::radius).range(0, ranges::kExtent); }

Shape SphereCollider::worldShape() const {
  Vec3 p, s;
  Quat q;
  transform().worldPlacement(p, q, s);
  float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  // Absolute values keep a mirrored object's radius positive: 0.5 under scale (-2, 1, 1) gives 1.
  return Sphere{p + q * Vec3::scale(s, center), std::fabs(radius) * k};
}

}  // namespace sw
