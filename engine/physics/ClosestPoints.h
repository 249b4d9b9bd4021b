#pragma once
#include <algorithm>

#include "engine/math/Vec3.h"
#include "engine/physics/OrientedBox.h"

namespace sw {

// Parameter t in [0, 1] of the point of segment a-b closest to p.
inline float closestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = ab.sqrMagnitude();
  if (len2 <= 1e-12f) return 0.0f;
  return std::clamp(Vec3::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Closest points between segments p1-q1 and p2-q2, as parameters s (first) and t (second) in [0, 1].
// Returns the squared distance.
float closestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, float& s, float& t);

// Point of the box closest to p (p itself when inside).
Vec3 closestOnBox(const OrientedBox& box, Vec3 p);

// Closest points between segment a-b and a solid box: the segment parameter t and the box point.
// Exact: the squared distance is convex and piecewise quadratic in t, with at most six breaks where
// the segment crosses a face plane, so each piece is minimised in closed form. Returns the squared
// distance (0 when the segment touches or crosses the box).
float closestSegmentBox(Vec3 a, Vec3 b, const OrientedBox& box, float& t, Vec3& boxPoint);

}  // namespace sw
