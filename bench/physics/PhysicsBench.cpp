/*
 * Times sphere overlaps and ray casts over one fixed set of shapes, using the engine's scene, a
 * plain loop over all shapes, and Bullet. The shapes and the worlds made from them are built on
 * first use and then shared, so each method answers the same queries. Every timed loop walks the
 * query arrays in a circle and reports an average result count beside the time, which shows
 * whether the methods did comparable work. A separate pass compares the answers query by query.
 */
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/physics/BenchScene.h"
#include "engine/physics/Overlap.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RayTests.h"

using namespace sw;

namespace {

// The static is built at the first call, and later callers get the same shapes and queries.
const BenchScene& scene() {
  static const BenchScene s;
  return s;
}

// Keeps one filled scene for each cell size, so benchmarks that ask for the same size share it.
// Exact float comparison is enough here because the sizes are small whole numbers. The scenes are
// never freed.
PhysicsScene& ours(float cell = 6.0f) {
  static std::vector<std::pair<float, PhysicsScene*>> made;
  for (auto& [c, ps] : made)
    if (c == cell) return *ps;
  PhysicsScene* p = [cell] {
    auto* ps = new PhysicsScene(cell);
    uint64_t serial = 1;
    // Adding in shape order is what lets BM_Agreement compare proxy ids with shape indices. Serial
    // and group take the same number, starting at 1, so each collider is a group of its own.
    for (const Shape& s : scene().shapes) {
      ColliderProxy c;
      c.shape = s;
      c.serial = serial;
      c.group = serial++;
      ps->add(c);
    }
    return ps;
  }();
  // The vector holds pointers, so references returned earlier stay valid when it grows.
  made.push_back({cell, p});
  return *p;
}

// Bullet world holding the same shapes.
struct BulletScene {
  // The order of these four members matters: the dispatcher takes the config's address, and the
  // world takes the addresses of all three.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  // The world and its objects refer to these by raw pointer. Holding them through unique_ptr keeps
  // their addresses fixed while the vectors grow.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  static btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }

  BulletScene() {
    for (const Shape& s : scene().shapes) {
      btTransform t;
      t.setIdentity();
      if (auto* sp = std::get_if<Sphere>(&s)) {
        shapes.push_back(std::make_unique<btSphereShape>(sp->radius));
        t.setOrigin(bt(sp->center));
      } else if (auto* bx = std::get_if<OrientedBox>(&s)) {
        shapes.push_back(std::make_unique<btBoxShape>(bt(bx->halfExtents)));
        t.setOrigin(bt(bx->center));
        t.setRotation(btQuaternion(bx->rotation.x, bx->rotation.y, bx->rotation.z, bx->rotation.w));
      } else {
        const Capsule& c = std::get<Capsule>(s);
        Vec3 axis = c.b - c.a;
        shapes.push_back(std::make_unique<btCapsuleShape>(c.radius, axis.magnitude()));
        t.setOrigin(bt((c.a + c.b) * 0.5f));
        // Bullet's capsule runs along local Y, so the rotation has to bring Y onto the axis. The
        // cross product supplies a forward direction at right angles to it; it would vanish for an
        // axis along right, but BenchScene tilts its capsules by at most 10 degrees about x and
        // about z.
        Quat q = Quat::lookRotation(Vec3::cross(Vec3::right(), axis).normalized(), axis);
        t.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
      }
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shapes.back().get());
      o->setWorldTransform(t);
      world.addCollisionObject(o.get());
      objects.push_back(std::move(o));
    }
    // Nothing moves after this, so the bounds are brought up to date once and the timed loops hold
    // only queries.
    world.updateAabbs();
    world.computeOverlappingPairs();
  }
};

// Allocated once and never deleted, so no teardown runs at exit.
BulletScene& bullet() {
  static BulletScene* b = new BulletScene;
  return *b;
}

// Gathers the objects that contactTest reports against the probe. The callback runs for each
// contact point, so an object can appear several times and callers must remove duplicates before
// counting.
struct Collect : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  std::vector<const btCollisionObject*>* out = nullptr;
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // The probe can be on either side of the pair, so the side that is not self is the one found.
    const btCollisionObject* other =
        a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
    out->push_back(other);
    return 0;
  }
};

void BM_OverlapSphere_Ours(benchmark::State& st) {
  // The cell size comes from the benchmark argument. Fetching the scene here keeps its
  // construction out of the timed loop.
  PhysicsScene& ps = ours(static_cast<float>(st.range(0)));
  const BenchScene& s = scene();
  std::vector<uint32_t> out;
  size_t i = 0, found = 0, n = 0;
  for (auto _ : st) {
    // The index wraps after 4,095 back to 0, so any number of iterations stays inside the query
    // arrays.
    size_t k = i++ % BenchScene::kQueries;
    ps.overlapSphere(s.centers[k], s.radii[k], LayerMask::all(), out);
    // The count relies on overlapSphere replacing the contents of out, since nothing clears it
    // between queries.
    found += out.size();
    ++n;
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["found/query"] = double(found) / double(n);
}

void BM_OverlapSphere_BruteForce(benchmark::State& st) {
  const BenchScene& s = scene();
  std::vector<Aabb> bounds;
  // Bounds are worked out once before timing, so the loop pays just for a cheap box test on each
  // shape and the exact test on those that pass.
  for (auto& sh : s.shapes) bounds.push_back(boundsOf(sh));
  std::vector<uint32_t> out;
  size_t i = 0, found = 0, n = 0;
  for (auto _ : st) {
    size_t k = i++ % BenchScene::kQueries;
    Sphere q{s.centers[k], s.radii[k]};
    Aabb qb = q.bounds();
    out.clear();
    for (uint32_t j = 0; j < s.shapes.size(); ++j)
      if (bounds[j].overlaps(qb) && overlaps(q, s.shapes[j])) out.push_back(j);
    found += out.size();
    ++n;
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["found/query"] = double(found) / double(n);
}

void BM_OverlapSphere_Bullet(benchmark::State& st) {
  BulletScene& b = bullet();
  const BenchScene& s = scene();
  // The radius of 1 is never queried: each iteration sets its own before calling contactTest. The
  // probe is not added to the world, so it cannot turn up in other queries.
  btSphereShape probeShape(1);
  btCollisionObject probe;
  probe.setCollisionShape(&probeShape);
  std::vector<const btCollisionObject*> out;
  size_t i = 0, found = 0, n = 0;
  for (auto _ : st) {
    size_t k = i++ % BenchScene::kQueries;
    probeShape.setUnscaledRadius(s.radii[k]);
    btTransform t;
    t.setIdentity();
    t.setOrigin(BulletScene::bt(s.centers[k]));
    probe.setWorldTransform(t);
    out.clear();
    Collect cb;
    cb.self = &probe;
    cb.out = &out;
    b.world.contactTest(&probe, cb);
    // Sorting by address serves only to bring duplicates together for unique. This work is inside
    // the timed loop and so part of Bullet's figure.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    found += out.size();
    ++n;
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["found/query"] = double(found) / double(n);
}

void BM_Raycast_Ours(benchmark::State& st) {
  PhysicsScene& ps = ours(static_cast<float>(st.range(0)));
  const BenchScene& s = scene();
  size_t i = 0, hits = 0, n = 0;
  for (auto _ : st) {
    size_t k = i++ % BenchScene::kQueries;
    RaycastResult r;
    hits += ps.raycast(s.rayOrigins[k], s.rayDirs[k], BenchScene::kRayLength, LayerMask::all(), r);
    ++n;
    benchmark::DoNotOptimize(r);
  }
  st.counters["hit rate"] = double(hits) / double(n);
}

void BM_Raycast_BruteForce(benchmark::State& st) {
  const BenchScene& s = scene();
  size_t i = 0, hits = 0, n = 0;
  for (auto _ : st) {
    size_t k = i++ % BenchScene::kQueries;
    // The limit shrinks to the nearest hit so far: after a hit at 20, a shape at 30 is out of
    // reach. This leaves the closest distance whatever the order of the shapes.
    float best = BenchScene::kRayLength;
    bool any = false;
    for (const Shape& sh : s.shapes) {
      ShapeRayHit h;
      if (rayShape(s.rayOrigins[k], s.rayDirs[k], best, sh, h)) {
        best = h.distance;
        any = true;
      }
    }
    hits += any;
    ++n;
    benchmark::DoNotOptimize(best);
  }
  st.counters["hit rate"] = double(hits) / double(n);
}

void BM_Raycast_Bullet(benchmark::State& st) {
  BulletScene& b = bullet();
  const BenchScene& s = scene();
  size_t i = 0, hits = 0, n = 0;
  for (auto _ : st) {
    size_t k = i++ % BenchScene::kQueries;
    btVector3 from = BulletScene::bt(s.rayOrigins[k]);
    // Bullet takes two end points instead of a direction and length. The directions are
    // normalized, so the segment is 50 units long, and a closest hit fraction of 0.4 means 20
    // units.
    btVector3 to = BulletScene::bt(s.rayOrigins[k] + s.rayDirs[k] * BenchScene::kRayLength);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    b.world.rayTest(from, to, cb);
    hits += cb.hasHit();
    ++n;
    benchmark::DoNotOptimize(cb.m_closestHitFraction);
  }
  st.counters["hit rate"] = double(hits) / double(n);
}

// One pass over every query with each method: how far the answers agree. Bullet pads shapes with
// its collision margin, so it finds a few more colliders near the query edge.
void BM_Agreement(benchmark::State& st) {
  const BenchScene& s = scene();
  PhysicsScene& ps = ours();
  BulletScene& b = bullet();
  double oursFound = 0, bulletFound = 0, mismatches = 0, rayMismatches = 0;
  for (auto _ : st) {
    // Reset on each pass, so the counters hold totals for one run over the queries, not a sum over
    // iterations.
    oursFound = bulletFound = mismatches = rayMismatches = 0;
    std::vector<uint32_t> out;
    btSphereShape probeShape(1);
    btCollisionObject probe;
    probe.setCollisionShape(&probeShape);
    for (int k = 0; k < BenchScene::kQueries; ++k) {
      ps.overlapSphere(s.centers[k], s.radii[k], LayerMask::all(), out);
      // Filled in ascending index without a bounds test. The vectors are compared element by
      // element, so overlapSphere must return its ids in ascending order to match.
      std::vector<uint32_t> brute;
      for (uint32_t j = 0; j < s.shapes.size(); ++j)
        if (overlaps(Sphere{s.centers[k], s.radii[k]}, s.shapes[j])) brute.push_back(j);
      // Proxy ids equal shape indices here: the scene was filled in order with nothing removed.
      mismatches += out != brute;
      oursFound += out.size();
      std::vector<const btCollisionObject*> bo;
      probeShape.setUnscaledRadius(s.radii[k]);
      btTransform t;
      t.setIdentity();
      t.setOrigin(BulletScene::bt(s.centers[k]));
      probe.setWorldTransform(t);
      Collect cb;
      cb.self = &probe;
      cb.out = &bo;
      b.world.contactTest(&probe, cb);
      std::sort(bo.begin(), bo.end());
      // unique returns the end of the distinct entries, so the difference is their number: A, A, B
      // gives 2. The leftovers need no erasing because bo is discarded.
      bulletFound += std::unique(bo.begin(), bo.end()) - bo.begin();

      RaycastResult r;
      bool hit = ps.raycast(s.rayOrigins[k], s.rayDirs[k], BenchScene::kRayLength, LayerMask::all(), r);
      float best = BenchScene::kRayLength;
      // Stays -1 when no shape is hit, which the comparison below reads as a miss.
      int first = -1;
      for (uint32_t j = 0; j < s.shapes.size(); ++j) {
        ShapeRayHit h;
        if (rayShape(s.rayOrigins[k], s.rayDirs[k], best, s.shapes[j], h)) {
          best = h.distance;
          first = static_cast<int>(j);
        }
      }
      // Counts one mismatch if only one side hit, or if both hit different shapes; distances are
      // not compared. The cast of first is reached only when both hit, so -1 is never converted.
      rayMismatches += hit != (first >= 0) || (hit && r.proxy != static_cast<uint32_t>(first));
    }
  }
  st.counters["ours found"] = oursFound;
  st.counters["bullet found"] = bulletFound;
  st.counters["overlap mismatches vs brute"] = mismatches;
  st.counters["ray mismatches vs brute"] = rayMismatches;
}

}  // namespace

// One iteration already covers all 4,096 queries.
BENCHMARK(BM_Agreement)->Iterations(1)->Unit(benchmark::kMillisecond);
// Argument: broadphase cell size in metres.
BENCHMARK(BM_OverlapSphere_Ours)->Arg(2)->Arg(3)->Arg(4)->Arg(6)->Arg(8)->Arg(12);
// The plain loop and Bullet have no cell size, so each runs once as a baseline for all the sizes
// above.
BENCHMARK(BM_OverlapSphere_BruteForce);
BENCHMARK(BM_OverlapSphere_Bullet);
// These are the same sizes as for the overlaps, so within one process the rays reuse the scenes
// already built.
BENCHMARK(BM_Raycast_Ours)->Arg(2)->Arg(3)->Arg(4)->Arg(6)->Arg(8)->Arg(12);
BENCHMARK(BM_Raycast_BruteForce);
BENCHMARK(BM_Raycast_Bullet);
