#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace sw {

SW_REGISTER(BoxCollider, Collider) { t.field("size", &BoxCollider::size); }

Shape BoxCollider::worldShape() const {
  const Transform& tr = transform();
  Vec3 s = tr.lossyScale();
  Vec3 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
  return OrientedBox{tr.transformPoint(center), half, tr.rotation()};
}

}  // namespace sw
