/*
 * Registers the box's size and works out its oriented world box from the transform on each call.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(BoxCollider, Collider) { t.field("size", &BoxCollider::size).range(0, ranges::kExtent); }

Shape BoxCollider::worldShape() const {
  Vec3 p, s;
  Quat q;
  transform().worldPlacement(p, q, s);
  // A mirrored scale still gives positive halves: size 2 at scale -3 gives 3.
  Vec3 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
  return OrientedBox{p + q * Vec3::scale(s, center), half, q};
}

}  // namespace sw
