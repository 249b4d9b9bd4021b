#include "engine/physics/SweptSphere.h"

#include "engine/physics/Overlap.h"
#include "engine/physics/RayTests.h"

namespace sw {

float firstTouch(const SweptSphere& s, const Shape& still) {
  if (overlaps(Shape{s.start()}, still)) return 0;
  const Vec3 way = s.now.center - s.from;
  const float len = way.magnitude();
  if (!(len > 0)) return 1;
  // The centre's ray meets the shape grown by the radius where the sphere first touches it.
  Shape grown = still;
  const float r = s.now.radius;
  if (auto* sp = std::get_if<Sphere>(&grown)) {
    sp->radius += r;
  } else if (auto* c = std::get_if<Capsule>(&grown)) {
    c->radius += r;
  } else {
    std::get<OrientedBox>(grown).halfExtents += Vec3{r, r, r};
  }
  ShapeRayHit hit;
  return rayShape(s.from, way / len, len, grown, hit) ? hit.distance / len : 1.0f;
}

}  // namespace sw
