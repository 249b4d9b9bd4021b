#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace sw {

SW_REGISTER(SphereCollider, Collider) { t.field("radius", &SphereCollider::radius); }

Shape SphereCollider::worldShape() const {
  const Transform& tr = transform();
  Vec3 s = tr.lossyScale();
  float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return Sphere{tr.transformPoint(center), std::fabs(radius) * k};
}

}  // namespace sw
