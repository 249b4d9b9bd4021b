#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Overlap.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RayTests.h"

using namespace sw;

namespace {

ColliderProxy proxyOf(Shape s, uint64_t serial, int layer = 0, bool trigger = false, bool moving = false) {
  ColliderProxy p;
  p.shape = s;
  p.serial = serial;
  p.group = serial;
  p.layer = layer;
  p.isTrigger = trigger;
  p.moving = moving;
  return p;
}

std::vector<uint64_t> serialsOf(const PhysicsScene& scene, const std::vector<uint32_t>& ids) {
  std::vector<uint64_t> s;
  for (uint32_t id : ids) s.push_back(scene.proxy(id).serial);
  return s;
}

}  // namespace

TEST(PhysicsSceneQuery, OverlapSortedBySerialFilteredByLayerAndTriggers) {
  PhysicsScene scene;
  // Added out of serial order, so the result order can only come from the sort.
  scene.add(proxyOf(Sphere{{1, 0, 0}, 0.5f}, 30));
  scene.add(proxyOf(OrientedBox{{0, 0, 1}, {0.5f, 0.5f, 0.5f}, {}}, 10));
  scene.add(proxyOf(Capsule{{-1, 0, 0}, {-1, 2, 0}, 0.5f}, 20));
  scene.add(proxyOf(Sphere{{0, 0, -1}, 0.5f}, 5, 10));      // other layer
  scene.add(proxyOf(Sphere{{0, 0, 0}, 2.0f}, 7, 0, true));  // trigger volume
  scene.add(proxyOf(Sphere{{30, 0, 0}, 0.5f}, 1));          // far away
  std::vector<uint32_t> out;
  scene.overlapSphere({0, 0, 0}, 1.0f, LayerMask::of(0), out);
  EXPECT_EQ(serialsOf(scene, out), (std::vector<uint64_t>{10, 20, 30}));
  scene.overlapSphere({0, 0, 0}, 1.0f, LayerMask::all(), out);
  EXPECT_EQ(serialsOf(scene, out), (std::vector<uint64_t>{5, 10, 20, 30}));
  scene.queriesHitTriggers = true;
  scene.overlapSphere({0, 0, 0}, 1.0f, LayerMask::all(), out);
  EXPECT_EQ(serialsOf(scene, out), (std::vector<uint64_t>{5, 7, 10, 20, 30}));
}

TEST(PhysicsSceneQuery, RaySkipsWhatItStartsInAndTriggers) {
  PhysicsScene scene;
  scene.add(proxyOf(Sphere{{0, 0, 0}, 1}, 1));                               // around the origin
  scene.add(proxyOf(OrientedBox{{0, 0, 3}, {2, 2, 0.5f}, {}}, 2, 0, true));  // trigger wall
  uint32_t far = scene.add(proxyOf(OrientedBox{{0, 0, 20}, {1, 1, 1}, {}}, 3));
  uint32_t wall = scene.add(proxyOf(OrientedBox{{0, 0, 8}, {1, 1, 0.5f}, {}}, 4, 2));
  RaycastResult r;
  ASSERT_TRUE(scene.raycast({0, 0, 0}, {0, 0, 2}, r));
  EXPECT_EQ(r.proxy, wall);
  EXPECT_NEAR(r.hit.distance, 7.5f, 1e-5f);
  ASSERT_TRUE(scene.raycast({0, 0, 0}, {0, 0, 1}, 100, ~LayerMask::of(2), r));
  EXPECT_EQ(r.proxy, far);
  EXPECT_FALSE(scene.raycast({0, 0, 0}, {0, 0, 1}, 7.4f, LayerMask::all(), r));
  EXPECT_FALSE(scene.raycast({0, 0, 0}, {0, 0, 0}, r));
  EXPECT_FALSE(scene.raycast({0, 0, 0}, {0, 1, 0}, r));  // nothing above, and the endless ray ends
  scene.queriesHitTriggers = true;
  ASSERT_TRUE(scene.raycast({0, 0, 0}, {0, 0, 1}, r));
  EXPECT_EQ(scene.proxy(r.proxy).serial, 2u);
}

// The broadphase must never change an answer: compare against testing every proxy, on a scene
// whose proxies span several cells, move, get disabled and get removed.
TEST(PhysicsSceneQuery, AgreesWithBruteForceWhileProxiesMove) {
  Random rng(11);
  auto f = [&](float lo, float hi) { return lo + (hi - lo) * rng.value(); };
  auto randomShape = [&](Vec3 c) -> Shape {
    int k = static_cast<int>(f(0, 2.999f));
    if (k == 0) return Sphere{c, f(0.2f, 3)};
    if (k == 1)
      return OrientedBox{c, {f(0.2f, 6), f(0.2f, 2), f(0.2f, 2)}, Quat::euler(0, f(0, 360), f(0, 30))};
    Vec3 up = Quat::euler(f(0, 90), f(0, 360), 0) * Vec3::up();
    return Capsule::along(c, up, f(1, 5), f(0.2f, 1));
  };
  PhysicsScene scene(4.0f);
  std::vector<uint32_t> ids;
  for (int i = 0; i < 400; ++i)
    ids.push_back(scene.add(proxyOf(randomShape({f(-40, 40), f(-2, 4), f(-40, 40)}), 1000 - i, i % 3)));
  LayerMask mask = LayerMask::of(0) | LayerMask::of(2);
  std::vector<uint32_t> got, want;
  for (size_t round = 0; round < 4; ++round) {
    for (int q = 0; q < 150; ++q) {
      Vec3 c{f(-45, 45), f(-3, 5), f(-45, 45)};
      float r = f(0.5f, 9);
      scene.overlapSphere(c, r, mask, got);
      want.clear();
      for (uint32_t id : ids)
        if (scene.valid(id) && scene.proxy(id).enabled && mask.contains(scene.proxy(id).layer) &&
            overlaps(Sphere{c, r}, scene.proxy(id).shape))
          want.push_back(id);
      std::sort(want.begin(), want.end(),
                [&](uint32_t a, uint32_t b) { return scene.proxy(a).serial < scene.proxy(b).serial; });
      ASSERT_EQ(got, want) << round << " " << q;

      Vec3 dir = Vec3{f(-1, 1), f(-0.3f, 0.3f), f(-1, 1)}.normalized();
      float maxD = q % 5 == 0 ? INFINITY : f(5, 60);
      RaycastResult rr;
      bool hit = scene.raycast(c, dir, maxD, mask, rr);
      float best = INFINITY;
      for (uint32_t id : ids) {
        ShapeRayHit h;
        if (scene.valid(id) && scene.proxy(id).enabled && mask.contains(scene.proxy(id).layer) &&
            rayShape(c, dir, maxD, scene.proxy(id).shape, h))
          best = std::min(best, h.distance);
      }
      ASSERT_EQ(hit, best < INFINITY) << round << " " << q;
      if (hit) {
        ASSERT_NEAR(rr.hit.distance, best, 1e-4f + best * 1e-5f);
      }
    }
    for (size_t i = 0; i < ids.size(); ++i) {
      if (!scene.valid(ids[i])) continue;
      if (i % 7 == round) {
        scene.setEnabled(ids[i], !scene.proxy(ids[i]).enabled);
      } else if (i % 11 == round) {
        scene.remove(ids[i]);
      } else {
        scene.setShape(ids[i], translated(scene.proxy(ids[i]).shape, {f(-6, 6), f(-1, 1), f(-6, 6)}));
      }
    }
  }
}

class TriggerTracking : public ::testing::Test {
 protected:
  PhysicsScene scene;
  std::vector<TriggerEvent> events;

  std::vector<std::string> step() {
    scene.stepTriggers(events);
    std::vector<std::string> s;
    for (auto& e : events) {
      const char* ph = e.phase == TriggerPhase::Enter  ? "enter"
                       : e.phase == TriggerPhase::Stay ? "stay"
                                                       : "leave";
      s.push_back(std::string(ph) + " " + std::to_string(scene.proxy(e.a).serial) + "-" +
                  std::to_string(scene.proxy(e.b).serial));
    }
    return s;
  }
  using V = std::vector<std::string>;
};

TEST_F(TriggerTracking, MovingBodyEntersStaysAndLeaves) {
  scene.add(proxyOf(Sphere{{0, 0, 0}, 1}, 1, 0, true));     // static trigger
  scene.add(proxyOf(Sphere{{1.5f, 0, 0}, 1}, 2, 0, true));  // static trigger touching it
  scene.add(proxyOf(Sphere{{4, 0, 0}, 1}, 3));              // static solid
  uint32_t body = scene.add(proxyOf(Sphere{{0, 5, 0}, 0.5f}, 9, 0, false, true));
  EXPECT_EQ(step(), V{});  // the two static triggers overlap but never report
  scene.setShape(body, Sphere{{0.5f, 0, 0}, 0.5f});
  EXPECT_EQ(step(), (V{"enter 1-9", "stay 1-9", "enter 2-9", "stay 2-9"}));
  EXPECT_EQ(step(), (V{"stay 1-9", "stay 2-9"}));
  scene.setShape(body, Sphere{{2.8f, 0, 0}, 0.5f});  // leaves 1, still in 2, touches the solid 3
  EXPECT_EQ(step(), (V{"leave 1-9", "stay 2-9"}));
  scene.setShape(body, Sphere{{0, 5, 0}, 0.5f});
  EXPECT_EQ(step(), V{"leave 2-9"});
  EXPECT_EQ(step(), V{});
}

TEST_F(TriggerTracking, PairsReportOnceAndNotWithinAGroup) {
  ColliderProxy a = proxyOf(Sphere{{0, 0, 0}, 1}, 4, 0, true, true);
  ColliderProxy b = proxyOf(Sphere{{0.5f, 0, 0}, 1}, 3, 0, false, true);
  ColliderProxy ownVolume = proxyOf(Sphere{{0, 0, 0}, 2}, 5, 0, true, true);
  ownVolume.group = b.group;  // a body's own trigger volume does not touch its solid part
  scene.add(a);
  scene.add(b);
  scene.add(ownVolume);
  EXPECT_EQ(step(), (V{"enter 3-4", "stay 3-4", "enter 4-5", "stay 4-5"}));
}

TEST_F(TriggerTracking, DisablingOrRemovingEndsContactsSilently) {
  uint32_t t1 = scene.add(proxyOf(Sphere{{0, 0, 0}, 1}, 1, 0, true));
  uint32_t t2 = scene.add(proxyOf(Sphere{{0, 0, 0}, 1}, 2, 0, true));
  scene.add(proxyOf(Sphere{{0, 0, 0}, 0.5f}, 3, 0, false, true));
  EXPECT_EQ(step().size(), 4u);
  scene.setEnabled(t1, false);
  scene.remove(t2);
  EXPECT_EQ(step(), V{});
  scene.setEnabled(t1, true);
  EXPECT_EQ(step(), (V{"enter 1-3", "stay 1-3"}));
}
