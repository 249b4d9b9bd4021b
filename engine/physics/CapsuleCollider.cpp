/*
 * Registers the capsule's dimensions and works out its world shape from the transform on each
 * call.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(CapsuleCollider, Collider) {
  t.field("radius", &CapsuleCollider::radius).range(0, ranges::kExtent);
  t.field("height", &CapsuleCollider::height).range(0, ranges::kExtent);
}

Shape CapsuleCollider::worldShape() const {
  Vec3 p, s;
  Quat q;
  transform().worldPlacement(p, q, s);
  // Signs are dropped before comparing, so radius 0.5 under scale (2, 1, -3) gives 1.5.
  float r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
  float h = std::fabs(height * s.y);
  return Capsule::along(p + q * Vec3::scale(s, center), q * Vec3::up(), h, r);
}

}  // namespace sw
