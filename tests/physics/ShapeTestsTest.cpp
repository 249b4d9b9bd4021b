/*
 * Checks the shape geometry without a world: overlaps between spheres, boxes and capsules, the
 * closest points of a segment and a box, and rays against the three shapes. Hand-made tables cover
 * named situations close to the limit between hit and miss. Random trials then compare the box-box
 * and segment-box routines with slower, simpler calculations of the same answer. The random
 * generators have fixed seeds, and failures name the table row or trial number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/ClosestPoints.h"
#include "engine/physics/Overlap.h"
#include "engine/physics/RayTests.h"

using namespace sw;

namespace {

// Takes half extents, so {1, 1, 1} is a box two units wide.
OrientedBox box(Vec3 c, Vec3 h, Quat q = Quat::identity()) { return {c, h, q}; }

}  // namespace

// Many rows sit just inside or outside a limit. The sphere off the box corner is sqrt(0.6² + 0.6²)
// = 0.85 away with radius 0.8, so it misses although its bounding box overlaps. Spheres that
// exactly touch count as overlapping.
TEST(ShapeOverlap, EveryPairing) {
  // Turned by 45 degrees, the unit box has a face across the x-z diagonal at distance 1. A sphere
  // at (1.2, 0, 1.2) is 1.70 out, leaving a gap of 0.70: radius 0.6 misses and 0.75 hits. Along x
  // the same box reaches 1.41 instead of 1.
  Quat y45 = Quat::angleAxis(45, Vec3::up());
  struct Case {
    const char* name;
    Shape a, b;
    bool expected;
  } cases[] = {
      {"spheres touching", Sphere{{0, 0, 0}, 1}, Sphere{{2, 0, 0}, 1}, true},
      {"spheres apart", Sphere{{0, 0, 0}, 1}, Sphere{{2.01f, 0, 0}, 1}, false},
      {"sphere near box face", Sphere{{1.9f, 0, 0}, 1}, box({0, 0, 0}, {1, 1, 1}), true},
      {"sphere off box corner", Sphere{{1.6f, 1.6f, 0}, 0.8f}, box({0, 0, 0}, {1, 1, 1}), false},
      {"sphere at rotated box face gap", Sphere{{1.2f, 0, 1.2f}, 0.6f}, box({0, 0, 0}, {1, 1, 1}, y45),
       false},
      {"sphere at rotated box face", Sphere{{1.2f, 0, 1.2f}, 0.75f}, box({0, 0, 0}, {1, 1, 1}, y45), true},
      {"sphere inside box", Sphere{{0.2f, 0, 0}, 0.1f}, box({0, 0, 0}, {1, 1, 1}), true},
      {"sphere beside capsule side", Sphere{{1.4f, 1, 0}, 0.5f}, Capsule{{0, 0, 0}, {0, 2, 0}, 1}, true},
      {"sphere above capsule cap", Sphere{{0, 3.6f, 0}, 0.5f}, Capsule{{0, 0, 0}, {0, 2, 0}, 1}, false},
      {"boxes face to face", box({0, 0, 0}, {1, 1, 1}), box({1.99f, 0, 0}, {1, 1, 1}), true},
      {"boxes apart", box({0, 0, 0}, {1, 1, 1}), box({2.01f, 0, 0}, {1, 1, 1}), false},
      {"rotated box corner into box", box({0, 0, 0}, {1, 1, 1}), box({2.3f, 0, 0}, {1, 1, 1}, y45), true},
      {"capsule through box", box({0, 0, 0}, {1, 0.1f, 1}), Capsule{{0, -3, 0}, {0, 3, 0}, 0.1f}, true},
      {"capsule beside box edge", box({0, 0, 0}, {1, 1, 1}), Capsule{{1.5f, -3, 1.5f}, {1.5f, 3, 1.5f}, 0.6f},
       false},
      {"capsule slanted past box corner", box({0, 0, 0}, {1, 1, 1}), Capsule{{3, 2, 0}, {0, 5, 0}, 0.5f},
       false},
      {"capsule slanted to box corner", box({0, 0, 0}, {1, 1, 1}), Capsule{{3, 0, 0}, {0, 3, 0}, 0.75f},
       true},
      {"capsules crossing", Capsule{{-1, 0, 0}, {1, 0, 0}, 0.1f},
       Capsule{{0, -1, 0.15f}, {0, 1, 0.15f}, 0.1f}, true},
      {"capsules parallel apart", Capsule{{0, 0, 0}, {0, 2, 0}, 0.5f},
       Capsule{{1.1f, 0, 0}, {1.1f, 2, 0}, 0.5f}, false},
  };
  for (auto& c : cases) {
    EXPECT_EQ(overlaps(c.a, c.b), c.expected) << c.name;
    // The answer may not depend on which shape comes first, so a pairing handled in one order only
    // would fail here.
    EXPECT_EQ(overlaps(c.b, c.a), c.expected) << c.name << " (swapped)";
  }
}

// Reference for the box test: project the eight corners of both boxes on the fifteen candidate
// axes, computed from the corners rather than from the rotation terms the test itself uses.
static bool boxesOverlapByCorners(const OrientedBox& a, const OrientedBox& b) {
  // The three low bits of i pick the signs of x, y and z: i = 5 is binary 101 and gives the corner
  // (+x, -y, +z).
  auto corners = [](const OrientedBox& o, Vec3* out) {
    for (int i = 0; i < 8; ++i)
      out[i] =
          o.toWorld({i & 1 ? o.halfExtents.x : -o.halfExtents.x, i & 2 ? o.halfExtents.y : -o.halfExtents.y,
                     i & 4 ? o.halfExtents.z : -o.halfExtents.z});
  };
  Vec3 ca[8], cb[8];
  corners(a, ca);
  corners(b, cb);
  // Three face normals from each box and the 3 * 3 cross products of their edges. Two convex boxes
  // are apart exactly when one of these axes shows a gap between their projections.
  Vec3 axes[15];
  int n = 0;
  for (int i = 0; i < 3; ++i) axes[n++] = a.axis(i);
  for (int i = 0; i < 3; ++i) axes[n++] = b.axis(i);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) axes[n++] = Vec3::cross(a.axis(i), b.axis(j));
  for (Vec3 ax : axes) {
    // Parallel edges give a cross product near zero, on which rounding noise could look like a
    // gap. Dropping it loses nothing, as the face normals cover that case.
    if (ax.sqrMagnitude() < 1e-8f) continue;
    float amin = INFINITY, amax = -INFINITY, bmin = INFINITY, bmax = -INFINITY;
    for (int i = 0; i < 8; ++i) {
      amin = std::min(amin, Vec3::dot(ca[i], ax));
      amax = std::max(amax, Vec3::dot(ca[i], ax));
      bmin = std::min(bmin, Vec3::dot(cb[i], ax));
      bmax = std::max(bmax, Vec3::dot(cb[i], ax));
    }
    // One axis with a gap settles it. The comparison is strict, so boxes that just touch count as
    // overlapping.
    if (amax < bmin || bmax < amin) return false;
  }
  return true;
}

TEST(ShapeOverlap, BoxBoxAgreesWithCornerProjection) {
  Random rng(3);
  // Maps rng.value() linearly, 0 to lo and 1 to hi.
  auto f = [&](float lo, float hi) { return lo + (hi - lo) * rng.value(); };
  int overlapping = 0, separate = 0;
  for (int n = 0; n < 2000; ++n) {
    OrientedBox a{{0, 0, 0},
                  {f(0.2f, 1.5f), f(0.2f, 1.5f), f(0.2f, 1.5f)},
                  Quat::euler(f(0, 360), f(0, 360), f(0, 360))};
    OrientedBox b{{f(-3, 3), f(-3, 3), f(-3, 3)},
                  {f(0.2f, 1.5f), f(0.2f, 1.5f), f(0.2f, 1.5f)},
                  Quat::euler(f(0, 360), f(0, 360), f(0, 360))};
    bool want = boxesOverlapByCorners(a, b);
    (want ? overlapping : separate)++;
    ASSERT_EQ(overlapBoxBox(a, b), want) << n;
  }
  // Agreement would mean little if nearly every pair gave the same answer, so both outcomes must
  // turn up often.
  EXPECT_GT(overlapping, 100);
  EXPECT_GT(separate, 100);
}

TEST(ShapeOverlap, SegmentBoxDistanceMatchesDenseSampling) {
  Random rng(7);
  auto f = [&](float lo, float hi) { return lo + (hi - lo) * rng.value(); };
  for (int n = 0; n < 300; ++n) {
    OrientedBox b{{f(-1, 1), f(-1, 1), f(-1, 1)},
                  {f(0.1f, 2), f(0.1f, 2), f(0.1f, 2)},
                  Quat::euler(f(0, 360), f(0, 360), f(0, 360))};
    Vec3 a{f(-4, 4), f(-4, 4), f(-4, 4)}, e{f(-4, 4), f(-4, 4), f(-4, 4)};
    float t;
    Vec3 q;
    // Returns the squared distance, and sets t to the place along the segment from 0 to 1 and q to
    // the matching point on the box.
    float got = closestSegmentBox(a, e, b, t, q);
    float want = INFINITY;
    // The segment is at most 8 * sqrt(3) = 13.9 long, so 4001 samples, both ends included, lie no
    // more than 0.0035 apart.
    for (int k = 0; k <= 4000; ++k) {
      Vec3 p = a + (e - a) * (k / 4000.0f);
      want = std::min(want, (closestOnBox(b, p) - p).sqrMagnitude());
    }
    // Samples can only miss the true minimum upwards, so the result may not exceed theirs beyond
    // rounding. The wider slack on the other side allows for the gaps between samples.
    ASSERT_LE(got, want + 1e-4f) << n;
    ASSERT_GE(got, want - 0.02f) << n;
    // A right distance is not enough: t and q must be a pair of points that really lie that far
    // apart.
    Vec3 p = a + (e - a) * t;
    EXPECT_NEAR((p - q).sqrMagnitude(), got, 1e-3f) << n;
  }
}

TEST(ShapeRay, HitsReportDistancePointAndNormal) {
  // The quarter turn swaps the box's x and z half extents, so its near face moves from 5 - 1 = 4
  // to 5 - 3 = 2.
  Quat y90 = Quat::angleAxis(90, Vec3::up());
  struct Case {
    const char* name;
    Shape s;
    Vec3 origin, dir;
    float max;
    // The distance and normal of a row are read only when this is true. Rays that start inside a
    // shape are expected to miss it.
    bool hit;
    float distance;
    Vec3 normal;
  } cases[] = {
      {"sphere front", Sphere{{0, 0, 10}, 1}, {0, 0, 0}, {0, 0, 1}, 100, true, 9, {0, 0, -1}},
      {"sphere beyond reach", Sphere{{0, 0, 10}, 1}, {0, 0, 0}, {0, 0, 1}, 8.9f, false, 0, {}},
      {"sphere behind", Sphere{{0, 0, -10}, 1}, {0, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
      {"sphere from inside", Sphere{{0, 0, 0.5f}, 1}, {0, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
      {"box face", OrientedBox{{5, 0, 0}, {1, 2, 3}, {}}, {0, 0, 0}, {1, 0, 0}, 100, true, 4, {-1, 0, 0}},
      {"rotated box face",
       OrientedBox{{5, 0, 0}, {1, 2, 3}, y90},
       {0, 0, 0},
       {1, 0, 0},
       100,
       true,
       2,
       {-1, 0, 0}},
      {"box from inside", OrientedBox{{0, 0, 0}, {1, 1, 1}, {}}, {0.5f, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
      {"box missed", OrientedBox{{5, 3, 0}, {1, 1, 1}, {}}, {0, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
      {"capsule side",
       Capsule{{0, -1, 5}, {0, 1, 5}, 0.5f},
       {0, 0, 0},
       {0, 0, 1},
       100,
       true,
       4.5f,
       {0, 0, -1}},
      {"capsule cap",
       Capsule{{0, 1, 0}, {0, 3, 0}, 0.5f},
       {0, -5, 0},
       {0, 1, 0},
       100,
       true,
       5.5f,
       {0, -1, 0}},
      {"capsule from inside",
       Capsule{{0, -1, 0}, {0, 1, 0}, 0.5f},
       {0, 1.2f, 0},
       {0, 0, 1},
       100,
       false,
       0,
       {}},
      {"capsule passed above",
       Capsule{{0, -1, 5}, {0, 1, 5}, 0.5f},
       {0, 1.6f, 0},
       {0, 0, 1},
       100,
       false,
       0,
       {}},
  };
  for (auto& c : cases) {
    ShapeRayHit h;
    bool got = rayShape(c.origin, c.dir, c.max, c.s, h);
    ASSERT_EQ(got, c.hit) << c.name;
    if (!got) continue;
    EXPECT_NEAR(h.distance, c.distance, 1e-4f) << c.name;
    EXPECT_TRUE(h.point == c.origin + c.dir * c.distance) << c.name;
    // For unit normals the dot product is 1 only when they point the same way, so a flipped normal
    // gives -1 and fails.
    EXPECT_NEAR(Vec3::dot(h.normal, c.normal), 1.0f, 1e-4f) << c.name;
  }
}
