/*
 * Declares one overlap test per pair of shape kinds, and overlaps, which chooses among them for
 * shapes whose kinds are known only at run time. The tests defined here compare squares: spheres
 * of radii 1 and 2 with centres 3 apart give 9 <= 9, an overlap.
 */
#pragma once
#include "engine/physics/ClosestPoints.h"
#include "engine/physics/Shape.h"

namespace sw {

// Exact overlap tests between solid shapes; touching counts as overlapping.
inline bool overlapSphereSphere(const Sphere& a, const Sphere& b) {
  float r = a.radius + b.radius;
  return (a.center - b.center).sqrMagnitude() <= r * r;
}
bool overlapSphereBox(const Sphere& s, const OrientedBox& b);
inline bool overlapSphereCapsule(const Sphere& s, const Capsule& c) {
  float t = closestOnSegment(s.center, c.a, c.b);
  Vec3 p = c.a + (c.b - c.a) * t;
  float r = s.radius + c.radius;
  return (p - s.center).sqrMagnitude() <= r * r;
}
bool overlapBoxBox(const OrientedBox& a, const OrientedBox& b);
bool overlapBoxCapsule(const OrientedBox& b, const Capsule& c);
bool overlapCapsuleCapsule(const Capsule& a, const Capsule& b);

bool overlaps(const Shape& a, const Shape& b);

}  // namespace sw
