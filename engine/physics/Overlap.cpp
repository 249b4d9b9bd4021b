/*
 * Decides whether two solid shapes overlap. The visitor picks a test from the kinds held by both
 * variants and swaps the arguments where a test takes them in the other order. Pairs with a sphere
 * or capsule compare a squared distance with a squared radius or sum of radii, while two boxes are
 * tried against fifteen axes, the first that separates them ending the test.
 */
#include "engine/physics/Overlap.h"

#include <cmath>

#include "engine/physics/ClosestPoints.h"

namespace sw {

bool overlapSphereBox(const Sphere& s, const OrientedBox& b) {
  return (closestOnBox(b, s.center) - s.center).sqrMagnitude() <= s.radius * s.radius;
}

bool overlapBoxBox(const OrientedBox& a, const OrientedBox& b) {
  // Separating axes: three face normals of each box and the nine edge cross products. The small
  // bias on |R| keeps near-parallel edge axes (whose cross products vanish) from giving false
  // separations.
  constexpr float kBias = 1e-6f;
  Vec3 A[3] = {a.axis(0), a.axis(1), a.axis(2)};
  Vec3 B[3] = {b.axis(0), b.axis(1), b.axis(2)};
  float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Vec3::dot(A[i], B[j]);
      AbsR[i][j] = std::fabs(R[i][j]) + kBias;
    }
  Vec3 d = b.center - a.center;
  // The offset is kept in a's axes; R, whose entry [i][j] is A[i] dot B[j], is then enough to turn
  // it onto b's axes below.
  float t[3] = {Vec3::dot(d, A[0]), Vec3::dot(d, A[1]), Vec3::dot(d, A[2])};
  for (int i = 0; i < 3; ++i) {
    float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
    // Strictly greater, so touching faces overlap: aligned boxes with half extents 0.5 are apart
    // at 1.5 along x, but not at 1.
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
    float tb = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::fabs(tb) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The axis is A[i] x B[j], which has no part along A[i] or B[j], so only the other two
      // extents of each box count. It is not of unit length, but both radii and the offset carry
      // the same factor, so the comparison holds.
      float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
      float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
      float tl = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
      if (tl > ra + rb) return false;
    }
  }
  return true;
}

bool overlapBoxCapsule(const OrientedBox& b, const Capsule& c) {
  float t;
  Vec3 q;
  return closestSegmentBox(c.a, c.b, b, t, q) <= c.radius * c.radius;
}

bool overlapCapsuleCapsule(const Capsule& a, const Capsule& b) {
  float s, t;
  float r = a.radius + b.radius;
  return closestSegmentSegment(a.a, a.b, b.a, b.b, s, t) <= r * r;
}

namespace {

// std::visit needs a call for every ordered pair of kinds, so a new kind in Shape needs its pairs
// here in both orders.
struct OverlapVisitor {
  bool operator()(const Sphere& a, const Sphere& b) const { return overlapSphereSphere(a, b); }
  bool operator()(const Sphere& a, const OrientedBox& b) const { return overlapSphereBox(a, b); }
  bool operator()(const Sphere& a, const Capsule& b) const { return overlapSphereCapsule(a, b); }
  bool operator()(const OrientedBox& a, const Sphere& b) const { return overlapSphereBox(b, a); }
  bool operator()(const OrientedBox& a, const OrientedBox& b) const { return overlapBoxBox(a, b); }
  bool operator()(const OrientedBox& a, const Capsule& b) const { return overlapBoxCapsule(a, b); }
  bool operator()(const Capsule& a, const Sphere& b) const { return overlapSphereCapsule(b, a); }
  bool operator()(const Capsule& a, const OrientedBox& b) const { return overlapBoxCapsule(b, a); }
  bool operator()(const Capsule& a, const Capsule& b) const { return overlapCapsuleCapsule(a, b); }
};

}  // namespace

bool overlaps(const Shape& a, const Shape& b) { return std::visit(OverlapVisitor{}, a, b); }

}  // namespace sw
