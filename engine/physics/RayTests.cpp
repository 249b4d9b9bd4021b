/*
 * Finds where a ray enters a sphere, an oriented box or a capsule, with the distance, point and
 * outward normal there. rayShape picks the test by the shape held. Each test first turns down an
 * origin inside or on the shape, and the maths after it relies on that. Distances are true lengths
 * only because the direction is of unit length. The hit is written only on success, so a caller's
 * earlier result survives a miss.
 */
#include "engine/physics/RayTests.h"

#include <cmath>

#include "engine/physics/ClosestPoints.h"

namespace sw {

namespace {

// Entry distance into a sphere for an origin known to be outside it, or -1.
float enterSphere(Vec3 origin, Vec3 dir, Vec3 center, float radius) {
  Vec3 m = origin - center;
  // With a unit direction the surface is met where t² + 2bt + c = 0. Head-on from 5 away at radius
  // 2: b = -5, c = 21, disc = 4, so t = 5 - 2 = 3.
  float b = Vec3::dot(m, dir);
  float c = m.sqrMagnitude() - radius * radius;
  // Heading away from the centre, an outside origin can't enter.
  if (b > 0) return -1;
  float disc = b * b - c;
  if (disc < 0) return -1;
  float t = -b - std::sqrt(disc);
  // Rounding can put an origin close to the surface slightly below zero; that must not be read as
  // the -1 of a miss.
  return t < 0 ? 0 : t;
}

float axisOf(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

}  // namespace

bool raySphere(Vec3 origin, Vec3 dir, float maxDistance, const Sphere& s, ShapeRayHit& hit) {
  if ((origin - s.center).sqrMagnitude() <= s.radius * s.radius) return false;
  float t = enterSphere(origin, dir, s.center, s.radius);
  if (t < 0 || t > maxDistance) return false;
  hit.distance = t;
  hit.point = origin + dir * t;
  hit.normal = (hit.point - s.center).normalized();
  return true;
}

bool rayBox(Vec3 origin, Vec3 dir, float maxDistance, const OrientedBox& b, ShapeRayHit& hit) {
  Vec3 o = b.toLocal(origin);
  // The direction is only rotated, not moved, so its length stays 1 and distances in box space are
  // world distances.
  Vec3 d = b.rotation.inverse() * dir;
  Vec3 h = b.halfExtents;
  if (std::fabs(o.x) <= h.x && std::fabs(o.y) <= h.y && std::fabs(o.z) <= h.z) return false;
  float tmin = 0, tmax = maxDistance;
  int enterAxis = -1;
  float enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    float oi = axisOf(o, i), di = axisOf(d, i), hi = axisOf(h, i);
    // Parallel to this pair of faces: the ray is between them all along or never, and dividing by
    // di would be useless.
    if (std::fabs(di) < 1e-12f) {
      if (std::fabs(oi) > hi) return false;
      continue;
    }
    float inv = 1.0f / di;
    float t0 = (-hi - oi) * inv, t1 = (hi - oi) * inv;
    float sign = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1;
    }
    // The box is entered at the last of the slab entries, and that axis gives the normal. From x =
    // -5 towards +x with half extent 1: t0 = 4, t1 = 6, sign -1, so the normal is -x.
    if (t0 > tmin) {
      tmin = t0;
      enterAxis = i;
      enterSign = sign;
    }
    tmax = std::min(tmax, t1);
    if (tmin > tmax) return false;
  }
  if (enterAxis < 0) return false;  // only possible for an origin inside, excluded above
  Vec3 n{enterAxis == 0 ? enterSign : 0, enterAxis == 1 ? enterSign : 0, enterAxis == 2 ? enterSign : 0};
  hit.distance = tmin;
  hit.point = origin + dir * tmin;
  hit.normal = b.rotation * n;
  return true;
}

bool rayCapsule(Vec3 origin, Vec3 dir, float maxDistance, const Capsule& c, ShapeRayHit& hit) {
  float r2 = c.radius * c.radius;
  float ts = closestOnSegment(origin, c.a, c.b);
  if ((origin - (c.a + (c.b - c.a) * ts)).sqrMagnitude() <= r2) return false;
  // The origin is outside every part, so the capsule is entered where the first part is entered:
  // the end spheres or the side of the cylinder between them.
  float best = -1;
  Vec3 normal;
  auto consider = [&](float t, Vec3 n) {
    if (t >= 0 && (best < 0 || t < best)) {
      best = t;
      normal = n;
    }
  };
  for (Vec3 e : {c.a, c.b}) {
    float t = enterSphere(origin, dir, e, c.radius);
    if (t >= 0) consider(t, (origin + dir * t - e).normalized());
  }
  Vec3 ab = c.b - c.a;
  float len = ab.magnitude();
  // A capsule of almost no length has no usable axis; its end spheres already cover it.
  if (len > 1e-6f) {
    Vec3 axis = ab / len;
    Vec3 m = origin - c.a;
    // Dropping the part along the axis leaves a ray against a circle. dp is shorter than 1 unless
    // the ray is square to the axis, hence qa in the quadratic.
    Vec3 dp = dir - axis * Vec3::dot(dir, axis);
    Vec3 mp = m - axis * Vec3::dot(m, axis);
    float qa = dp.sqrMagnitude(), qb = Vec3::dot(mp, dp), qc = mp.sqrMagnitude() - r2;
    // Along the axis the side can't be entered, only an end sphere.
    if (qa > 1e-12f) {
      float disc = qb * qb - qa * qc;
      if (disc >= 0) {
        float t = (-qb - std::sqrt(disc)) / qa;
        float s = Vec3::dot(m + dir * t, axis);
        // Beyond either end the infinite cylinder is not part of the capsule, and the end spheres
        // decide.
        if (t >= 0 && s >= 0 && s <= len) consider(t, (mp + dp * t) / c.radius);
      }
    }
  }
  if (best < 0 || best > maxDistance) return false;
  hit.distance = best;
  hit.point = origin + dir * best;
  hit.normal = normal.normalized();
  return true;
}

bool rayShape(Vec3 origin, Vec3 dir, float maxDistance, const Shape& s, ShapeRayHit& hit) {
  if (auto* sp = std::get_if<Sphere>(&s)) return raySphere(origin, dir, maxDistance, *sp, hit);
  if (auto* bx = std::get_if<OrientedBox>(&s)) return rayBox(origin, dir, maxDistance, *bx, hit);
  return rayCapsule(origin, dir, maxDistance, std::get<Capsule>(s), hit);
}

}  // namespace sw
