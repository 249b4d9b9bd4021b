/*
 * Finds nearest points between two segments, and between a box and a point or a segment. The box
 * functions work in the box's own axes, where the nearest box point is a clamp on each axis, and
 * turn only that point back to world space. Distances come back squared, to be compared with a
 * squared radius without taking a root.
 */
#include "engine/physics/ClosestPoints.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sw {

float closestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, float& s, float& t) {
  constexpr float kEps = 1e-12f;
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vec3::dot(d2, r);
  if (a <= kEps && e <= kEps) {
    s = t = 0;
    return r.sqrMagnitude();
  }
  if (a <= kEps) {
    s = 0;
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = Vec3::dot(d1, r);
    if (e <= kEps) {
      t = 0;
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = Vec3::dot(d1, d2);
      // Zero for parallel segments, where no single s is best: s then starts at 0 and t follows
      // from it.
      float denom = a * e - b * b;
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Once t is clamped the earlier s no longer fits it, so s is solved again for that end of
      // the second segment. With p1 (0,0,0), q1 (2,0,0), p2 (3,1,0), q2 (3,3,0), t comes out as
      // -0.5 and becomes 0, s is 6 / 4 clamped to 1, and the squared distance is 2.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  Vec3 c1 = p1 + d1 * s, c2 = p2 + d2 * t;
  return (c1 - c2).sqrMagnitude();
}

Vec3 closestOnBox(const OrientedBox& box, Vec3 p) {
  Vec3 l = box.toLocal(p);
  Vec3 h = box.halfExtents;
  Vec3 c{std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z)};
  return box.toWorld(c);
}

namespace {

float axisOf(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Squared distance from local point p to the box of half extents h.
float sqrOutside(Vec3 p, Vec3 h) {
  float s = 0;
  for (int i = 0; i < 3; ++i) {
    float v = std::fabs(axisOf(p, i)) - axisOf(h, i);
    if (v > 0) s += v * v;
  }
  return s;
}

}  // namespace

float closestSegmentBox(Vec3 a, Vec3 b, const OrientedBox& box, float& t, Vec3& boxPoint) {
  Vec3 p = box.toLocal(a);
  Vec3 d = box.toLocal(b) - p;
  Vec3 h = box.halfExtents;
  std::array<float, 8> breaks{};
  int n = 0;
  breaks[n++] = 0.0f;
  breaks[n++] = 1.0f;
  for (int i = 0; i < 3; ++i) {
    float pi = axisOf(p, i), di = axisOf(d, i), hi = axisOf(h, i);
    if (std::fabs(di) < 1e-12f) continue;
    for (float plane : {hi, -hi}) {
      float tb = (plane - pi) / di;
      if (tb > 0.0f && tb < 1.0f) breaks[n++] = tb;
    }
  }
  for (int i = 1; i < n; ++i)  // at most eight values: insertion sort
    for (int j = i; j > 0 && breaks[j - 1] > breaks[j]; --j) std::swap(breaks[j - 1], breaks[j]);
  float bestT = 0, best = sqrOutside(p, h);
  for (int k = 0; k + 1 < n; ++k) {
    float t0 = breaks[k], t1 = breaks[k + 1];
    // A segment through an edge or corner gives equal breaks; the empty piece between them is
    // skipped.
    if (t1 - t0 <= 0) continue;
    float mid = 0.5f * (t0 + t1);
    // On this piece each axis is either inside its slab or outside on a fixed side.
    float qa = 0, qb = 0;
    for (int i = 0; i < 3; ++i) {
      float pi = axisOf(p, i), di = axisOf(d, i), hi = axisOf(h, i);
      float v = pi + di * mid;
      float c;
      if (v > hi) {
        c = pi - hi;
      } else if (v < -hi) {
        c = pi + hi;
      } else {
        continue;
      }
      qa += di * di;
      qb += 2 * di * c;
    }
    // Lowest point of qa * t * t + qb * t, kept within the piece. With h.x = 1, p.x = -3, d.x = 6
    // and the other axes inside, the first piece is 0 to 1/3, qa = 36, qb = -24 and tc = 24 / 72 =
    // 1/3, where the segment enters the box.
    float tc = qa > 0 ? std::clamp(-qb / (2 * qa), t0, t1) : t0;
    for (float cand : {tc, t1}) {
      float dist = sqrOutside(p + d * cand, h);
      // Candidates come in rising t, so the strict test keeps the earliest of equal distances.
      if (dist < best) {
        best = dist;
        bestT = cand;
      }
    }
  }
  t = bestT;
  Vec3 q = p + d * bestT;
  Vec3 c{std::clamp(q.x, -h.x, h.x), std::clamp(q.y, -h.y, h.y), std::clamp(q.z, -h.z, h.z)};
  boxPoint = box.toWorld(c);
  return best;
}

}  // namespace sw
