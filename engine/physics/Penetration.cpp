/*
 * Works out the push that takes a capsule out of another shape. Spheres and capsules reduce to two
 * nearest core points and a summed radius, and so does a box while the capsule's axis stays
 * outside it; once the axis reaches in, the push goes through a box face instead. The result in
 * out has a meaning only when the call returns true.
 */
#include "engine/physics/Penetration.h"

#include <cmath>

#include "engine/physics/ClosestPoints.h"

namespace sw {

namespace {

// Direction to push along when two core points coincide: sideways, never up or down.
Vec3 fallbackNormal(const Capsule& c) {
  Vec3 axis = (c.b - c.a).normalized();
  Vec3 side = Vec3::cross(axis.sqrMagnitude() > 0 ? axis : Vec3::up(), Vec3::forward());
  // An axis along forward leaves no cross product to normalise, so right is taken.
  return side.sqrMagnitude() > 1e-6f ? side.normalized() : Vec3::right();
}

bool fromPoints(const Capsule& c, Vec3 onCore, Vec3 onOther, float reach, Penetration& out) {
  Vec3 d = onCore - onOther;
  float dist2 = d.sqrMagnitude();
  if (dist2 > reach * reach) return false;
  float dist = std::sqrt(dist2);
  out.normal = dist > 1e-6f ? d / dist : fallbackNormal(c);
  out.depth = reach - dist;
  // Exact touching gives depth 0 and so false, unlike in the overlap tests.
  return out.depth > 0;
}

bool againstBox(const Capsule& c, const OrientedBox& box, Penetration& out) {
  float t;
  Vec3 q;
  float d2 = closestSegmentBox(c.a, c.b, box, t, q);
  if (d2 > c.radius * c.radius) return false;
  // At almost no distance the two points give no reliable direction, so the faces decide below.
  if (d2 > 1e-10f) return fromPoints(c, c.a + (c.b - c.a) * t, q, c.radius, out);
  // The axis reaches inside: push the deeper end out through its nearest face.
  Vec3 h = box.halfExtents;
  // Below zero, so that a point exactly on a face, at depth 0, still counts.
  float bestDepth = -1;
  for (Vec3 p : {c.a, c.b, c.a + (c.b - c.a) * t}) {
    Vec3 l = box.toLocal(p);
    float in[3] = {h.x - std::fabs(l.x), h.y - std::fabs(l.y), h.z - std::fabs(l.z)};
    float li[3] = {l.x, l.y, l.z};
    int k = 0;
    for (int i = 1; i < 3; ++i)
      if (in[i] < in[k]) k = i;
    if (in[k] < 0) continue;  // this point is outside
    if (in[k] > bestDepth) {
      bestDepth = in[k];
      float s = li[k] >= 0 ? 1.0f : -1.0f;
      out.normal = box.axis(k) * s;
    }
  }
  if (bestDepth < 0) {
    out.normal = fallbackNormal(c);
    bestDepth = 0;
  }
  // The radius is added to bring the surface out as well as the axis point: with h.x = 1, radius
  // 0.5 and an end at local x 0.7, the depth is 0.3 + 0.5 = 0.8, which takes that end to 1.5 and
  // its surface to 1.
  out.depth = bestDepth + c.radius;
  return true;
}

}  // namespace

bool capsulePenetration(const Capsule& c, const Shape& other, Penetration& out) {
  if (auto* s = std::get_if<Sphere>(&other)) {
    float t = closestOnSegment(s->center, c.a, c.b);
    return fromPoints(c, c.a + (c.b - c.a) * t, s->center, c.radius + s->radius, out);
  }
  if (auto* o = std::get_if<Capsule>(&other)) {
    float s, t;
    closestSegmentSegment(c.a, c.b, o->a, o->b, s, t);
    return fromPoints(c, c.a + (c.b - c.a) * s, o->a + (o->b - o->a) * t, c.radius + o->radius, out);
  }
  return againstBox(c, std::get<OrientedBox>(other), out);
}

}  // namespace sw
