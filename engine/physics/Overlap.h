#pragma once
#include "engine/physics/Shape.h"

namespace sw {

// Exact overlap tests between solid shapes; touching counts as overlapping.
bool overlapSphereSphere(const Sphere& a, const Sphere& b);
bool overlapSphereBox(const Sphere& s, const OrientedBox& b);
bool overlapSphereCapsule(const Sphere& s, const Capsule& c);
bool overlapBoxBox(const OrientedBox& a, const OrientedBox& b);
bool overlapBoxCapsule(const OrientedBox& b, const Capsule& c);
bool overlapCapsuleCapsule(const Capsule& a, const Capsule& b);

bool overlaps(const Shape& a, const Shape& b);

}  // namespace sw
