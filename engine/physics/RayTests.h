#pragma once
#include "engine/physics/Shape.h"
#include "engine/physics/ShapeRayHit.h"

namespace sw {

// Ray against a solid shape. `dir` must be of unit length. A ray that starts inside (or on the
// surface of) a shape does not hit it: rays only report where they enter. Hits beyond maxDistance
// are misses.
bool raySphere(Vec3 origin, Vec3 dir, float maxDistance, const Sphere& s, ShapeRayHit& hit);
bool rayBox(Vec3 origin, Vec3 dir, float maxDistance, const OrientedBox& b, ShapeRayHit& hit);
bool rayCapsule(Vec3 origin, Vec3 dir, float maxDistance, const Capsule& c, ShapeRayHit& hit);

bool rayShape(Vec3 origin, Vec3 dir, float maxDistance, const Shape& s, ShapeRayHit& hit);

}  // namespace sw
