#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// The same question asked again must see every change made in between, and only changes on other
// layers may leave the kept answer standing.
TEST(PhysicsSceneQuery, RepeatedOverlapSeesEveryChangeInBetween) {
  PhysicsScene scene;
  uint32_t a = scene.add(proxyOf(Sphere{{1, 0, 0}, 0.5f}, 1, 10));
  uint32_t b = scene.add(proxyOf(Sphere{{-1, 0, 0}, 0.5f}, 2, 10));
  uint32_t other = scene.add(proxyOf(Sphere{{0, 0, 1}, 0.5f}, 3, 4));
  std::vector<uint32_t> out;
  auto ask = [&] {
    scene.overlapSphere({0, 0, 0}, 1.0f, LayerMask::of(10), out);
    return serialsOf(scene, out);
  };
  using S = std::vector<uint64_t>;
  EXPECT_EQ(ask(), (S{1, 2}));
  scene.setShape(a, Sphere{{5, 0, 0}, 0.5f});
  EXPECT_EQ(ask(), (S{2})) << "moved away";
  scene.setShape(a, Sphere{{1, 0, 0}, 0.5f});
  scene.setEnabled(b, false);
  EXPECT_EQ(ask(), (S{1})) << "disabled";
  scene.setEnabled(b, true);
  scene.setLayer(other, 10);
  EXPECT_EQ(ask(), (S{1, 2, 3})) << "joined the layer";
  scene.setTrigger(b, true);
  EXPECT_EQ(ask(), (S{1, 3})) << "became a trigger";
  scene.queriesHitTriggers = true;
  EXPECT_EQ(ask(), (S{1, 2, 3})) << "queries see triggers";
  scene.remove(a);
  uint32_t c = scene.add(proxyOf(Sphere{{0, 1, 0}, 0.5f}, 9, 10));
  EXPECT_EQ(c, a) << "the id is reused";
  EXPECT_EQ(ask(), (S{2, 3, 9})) << "removed, and another came in its id";
  scene.add(proxyOf(Sphere{{0, 0, 0}, 0.5f}, 11, 5));
  EXPECT_EQ(ask(), (S{2, 3, 9})) << "a change on another layer";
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
// whose proxies span several cells, move a little or far, change layer and trigger flag, get
// disabled and get removed.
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
    ids.push_back(scene.add(
        proxyOf(randomShape({f(-40, 40), f(-2, 4), f(-40, 40)}), 1000 - i, i % 3, i % 5 == 0, i % 2 == 0)));
  LayerMask mask = LayerMask::of(0) | LayerMask::of(2);
  auto seen = [&](uint32_t id) {
    const ColliderProxy& p = scene.proxy(id);
    return scene.valid(id) && p.enabled && mask.contains(p.layer) &&
           (scene.queriesHitTriggers || !p.isTrigger);
  };
  std::vector<uint32_t> got, want;
  for (size_t round = 0; round < 6; ++round) {
    scene.queriesHitTriggers = round % 2 == 1;
    for (int q = 0; q < 150; ++q) {
      Vec3 c{f(-45, 45), f(-3, 5), f(-45, 45)};
      float r = f(0.5f, 9);
      scene.overlapSphere(c, r, mask, got);
      want.clear();
      for (uint32_t id : ids)
        if (seen(id) && overlaps(Sphere{c, r}, scene.proxy(id).shape)) want.push_back(id);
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
        if (seen(id) && rayShape(c, dir, maxD, scene.proxy(id).shape, h)) best = std::min(best, h.distance);
      }
      ASSERT_EQ(hit, best < INFINITY) << round << " " << q;
      if (hit) {
        ASSERT_NEAR(rr.hit.distance, best, 1e-4f + best * 1e-5f);
      }
    }
    for (size_t i = 0; i < ids.size(); ++i) {
      if (!scene.valid(ids[i])) continue;
      const ColliderProxy& p = scene.proxy(ids[i]);
      if (i % 7 == round) {
        scene.setEnabled(ids[i], !p.enabled);
      } else if (i % 11 == round) {
        scene.remove(ids[i]);
      } else if (i % 13 == round) {
        scene.setLayer(ids[i], (p.layer + 1) % 3);
      } else if (i % 17 == round) {
        scene.setTrigger(ids[i], !p.isTrigger);
      } else if (i % 19 == round) {
        scene.setMoving(ids[i], !p.moving);
      } else if (i % 3 == 0) {
        scene.setShape(ids[i], translated(p.shape, {f(-6, 6), f(-1, 1), f(-6, 6)}));
      } else {
        scene.setShape(ids[i], translated(p.shape, {f(-0.3f, 0.3f), f(-0.1f, 0.1f), f(-0.3f, 0.3f)}));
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

// A moving proxy's wide bounds reach ahead along the way it went, so that it is paired again less
// often: whatever it does next (keeps on, speeds up, turns back, stops, jumps), it must meet
// exactly what it touches, also behind it and on the step after it was paired again.
TEST_F(TriggerTracking, FastMoverMeetsWhatItTouchesWhicheverWayItGoes) {
  const int kRow = 16;
  for (int i = 0; i < kRow; ++i) scene.add(proxyOf(Sphere{{1.5f * i, 0, 0}, 0.5f}, 1 + i, 0, true));
  float x = -2;
  uint32_t mover = scene.add(proxyOf(Sphere{{x, 0, 0}, 0.3f}, 100, 0, false, true));
  const float moves[] = {0.45f, 0.45f, 0.45f, 0.45f, 0.9f,  0.9f,  0.9f, 1.7f,  1.7f,  1.7f,  0.3f, 0,
                         0,     -0.6f, -0.6f, -0.6f, -1.3f, -1.3f, 9.0f, 0.45f, 0.45f, -3.0f, 0.45f};
  std::vector<bool> before(kRow, false);
  for (float d : moves) {
    x += d;
    scene.setShape(mover, Sphere{{x, 0, 0}, 0.3f});
    V want;
    for (int i = 0; i < kRow; ++i) {
      bool now = overlapSphereSphere(Sphere{{x, 0, 0}, 0.3f}, Sphere{{1.5f * i, 0, 0}, 0.5f});
      std::string pair = std::to_string(1 + i) + "-100";
      if (now && !before[i]) want.push_back("enter " + pair);
      if (now) want.push_back("stay " + pair);
      if (!now && before[i]) want.push_back("leave " + pair);
      before[i] = now;
    }
    ASSERT_EQ(step(), want) << "at x " << x;
  }
}

// A continuous sphere meets what it passed between two steps, in the order it met them, and sweeps
// only from where it stood at the last step or where it was enabled.
TEST_F(TriggerTracking, ContinuousSphereMeetsWhatItPassesInTheOrderItMetThem) {
  scene.add(proxyOf(Sphere{{6, 0, 0}, 0.5f}, 1, 0, true));                     // trigger, met second
  scene.add(proxyOf(OrientedBox{{3, 0, 0}, {0.05f, 1, 1}, {}}, 2));           // thin solid, met first
  scene.add(proxyOf(Capsule{{9, 0, -1}, {9, 0, 1}, 0.2f}, 3, 0, true));       // met third
  scene.add(proxyOf(Sphere{{6, 3, 0}, 0.5f}, 4, 0, true));                     // off the way
  ColliderProxy bullet = proxyOf(Sphere{{0, 0, 0}, 0.1f}, 9, 0, true, true);
  bullet.continuous = true;
  uint32_t b = scene.add(bullet);
  EXPECT_EQ(step(), V{});
  scene.setShape(b, Sphere{{12, 0, 0}, 0.1f});
  EXPECT_EQ(step(), (V{"enter 2-9", "stay 2-9", "enter 1-9", "stay 1-9", "enter 3-9", "stay 3-9"}));
  EXPECT_EQ(step(), (V{"leave 1-9", "leave 2-9", "leave 3-9"}));  // standing still beyond them all
  // Put away, placed back at the start and enabled again: no sweep over the jump.
  scene.setEnabled(b, false);
  scene.setShape(b, Sphere{{0, 0, 0}, 0.1f});
  scene.setEnabled(b, true);
  EXPECT_EQ(step(), V{});
  // A body that is not continuous meets only what it overlaps at the step.
  scene.setContinuous(b, false);
  scene.setShape(b, Sphere{{12, 0, 0}, 0.1f});
  EXPECT_EQ(step(), V{});
}

// Two continuous spheres meet when they come together, not where their ways cross at different
// times.
TEST_F(TriggerTracking, TwoContinuousSpheresMeetByTheirWaysRelativeToEachOther) {
  auto bullet = [&](Vec3 at, uint64_t serial) {
    ColliderProxy p = proxyOf(Sphere{at, 0.3f}, serial, 0, true, true);
    p.continuous = true;
    return scene.add(p);
  };
  uint32_t a = bullet({0, 0, 0}, 1), b = bullet({5, 0, -5}, 2);
  uint32_t c = bullet({0, 0, 20}, 3), d = bullet({10, 0, 20}, 4);
  EXPECT_EQ(step(), V{});
  scene.setShape(a, Sphere{{10, 0, 0}, 0.3f});  // crosses (5, 0, 0) half way through the step
  scene.setShape(b, Sphere{{5, 0, 0}, 0.3f});   // gets there at the end of it
  scene.setShape(c, Sphere{{10, 0, 20}, 0.3f});  // head on: they pass through each other
  scene.setShape(d, Sphere{{0, 0, 20}, 0.3f});
  EXPECT_EQ(step(), (V{"enter 3-4", "stay 3-4"}));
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

TEST_F(TriggerTracking, LayersThatDoNotMeetNeverPair) {
  // Layer 14 meets only layer 9, both ways: a trigger of either sees only the other's colliders.
  for (int l = 0; l < 32; ++l) {
    scene.setLayerMeets(l, l == 14 ? LayerMask::of(9) : ~LayerMask::of(14));
  }
  scene.setLayerMeets(9, LayerMask::all());
  scene.add(proxyOf(Sphere{{0, 0, 0}, 1}, 1, 14, true));                // still trigger, layer 14
  scene.add(proxyOf(Sphere{{0, 0, 0}, 1}, 2, 3, true));                 // still trigger, layer 3
  scene.add(proxyOf(Sphere{{0.2f, 0, 0}, 0.5f}, 3, 9, false, true));    // moving solid, layer 9
  scene.add(proxyOf(Sphere{{-0.2f, 0, 0}, 0.5f}, 4, 10, false, true));  // moving solid, layer 10
  scene.add(proxyOf(Sphere{{0, 0.2f, 0}, 0.5f}, 5, 14, true, true));    // moving trigger, layer 14
  EXPECT_EQ(step(), (V{"enter 1-3", "stay 1-3", "enter 2-3", "stay 2-3", "enter 2-4", "stay 2-4",
                       "enter 3-5", "stay 3-5"}));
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

// The contact tracking against a plain model of its rules, checking every pair each step, on a
// scene whose proxies drift, jump, switch flags and groups, get disabled, removed and added.
TEST(TriggerTrackingModel, AgreesWithCheckingEveryPairWhileProxiesChange) {
  Random rng(5);
  auto f = [&](float lo, float hi) { return lo + (hi - lo) * rng.value(); };
  auto chance = [&](float p) { return rng.value() < p; };
  auto randomShape = [&](Vec3 c) -> Shape {
    float k = rng.value();
    if (k < 0.45f) return Sphere{c, f(0.3f, 1.5f)};
    if (k < 0.85f)
      return Capsule::along(c, Quat::euler(f(0, 40), f(0, 360), 0) * Vec3::up(), f(1, 3), f(0.3f, 0.7f));
    return OrientedBox{c, {f(0.3f, 3), f(0.3f, 1.5f), f(0.3f, 3)}, Quat::euler(0, f(0, 360), 0)};
  };
  PhysicsScene scene(3.0f);
  struct Model {
    uint32_t id;
    uint64_t serial;
    bool live = true;
  };
  std::vector<Model> all;
  uint64_t nextSerial = 1000;
  auto addOne = [&](uint64_t serial) {
    ColliderProxy p;
    p.shape = randomShape({f(-10, 10), f(0, 2), f(-10, 10)});
    p.serial = serial;
    p.group = chance(0.2f) ? serial / 4 : serial;  // some proxies share a body
    p.isTrigger = chance(0.5f);
    p.moving = chance(0.6f);
    p.layer = chance(0.8f) ? 0 : 40;  // layers play no part in contacts, not even unusual ones
    all.push_back({scene.add(p), serial});
  };
  for (int i = 0; i < 160; ++i) addOne(nextSerial -= 3);  // made in falling serial order
  using Pair = std::pair<uint64_t, uint64_t>;
  std::vector<Pair> before;  // the model's contacts after the last step
  auto endContactsOf = [&](uint64_t serial) {
    std::erase_if(before, [&](const Pair& c) { return c.first == serial || c.second == serial; });
  };
  std::vector<TriggerEvent> events;
  for (int round = 0; round < 80; ++round) {
    int removed = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      Model& m = all[i];
      if (!m.live) continue;
      const ColliderProxy& p = scene.proxy(m.id);
      float r = rng.value();
      if (r < 0.01f) {
        endContactsOf(m.serial);
        scene.remove(m.id);
        m.live = false;
        ++removed;
      } else if (r < 0.03f) {
        if (p.enabled) endContactsOf(m.serial);
        scene.setEnabled(m.id, !p.enabled);
      } else if (r < 0.04f) {
        endContactsOf(m.serial);
        scene.setTrigger(m.id, !p.isTrigger);
      } else if (r < 0.05f) {
        scene.setMoving(m.id, !p.moving);
      } else if (r < 0.06f) {
        // Joins the group of another proxy, maybe one it touches, or goes back to its own.
        const Model& o = all[static_cast<size_t>(rng.value() * (all.size() - 1))];
        scene.setGroup(m.id, p.group != m.serial || !o.live ? m.serial : scene.proxy(o.id).group);
      } else if (r < 0.07f) {
        scene.setLayer(m.id, p.layer == 0 ? 7 : 0);
      } else if (r < 0.08f) {
        scene.setShape(m.id, randomShape({f(-10, 10), f(0, 2), f(-10, 10)}));  // a jump, maybe a new kind
      } else if (p.moving) {
        scene.setShape(m.id, translated(p.shape, {f(-0.15f, 0.15f), f(-0.02f, 0.02f), f(-0.15f, 0.15f)}));
      }
    }
    for (int k = 0; k < removed; ++k)
      addOne(chance(0.5f) ? nextSerial -= 3 : 5000 + all.size());  // oldest or newest
    // The model: every pair that counts, in serial order, merged with the last step's.
    std::vector<Pair> now;
    for (auto& x : all)
      for (auto& y : all) {
        if (!x.live || !y.live || x.serial >= y.serial) continue;
        const ColliderProxy& a = scene.proxy(x.id);
        const ColliderProxy& b = scene.proxy(y.id);
        if (!a.enabled || !b.enabled || !(a.isTrigger || b.isTrigger) || !(a.moving || b.moving) ||
            a.group == b.group)
          continue;
        // The moving side first, the older of two moving ones.
        if (a.moving ? overlaps(a.shape, b.shape) : overlaps(b.shape, a.shape))
          now.push_back({x.serial, y.serial});
      }
    std::sort(now.begin(), now.end());
    std::vector<std::string> want;
    auto say = [&](const char* ph, const Pair& c) {
      want.push_back(std::string(ph) + " " + std::to_string(c.first) + "-" + std::to_string(c.second));
    };
    size_t i = 0, j = 0;
    while (i < now.size() || j < before.size()) {
      if (j == before.size() || (i < now.size() && now[i] < before[j])) {
        say("enter", now[i]);
        say("stay", now[i++]);
      } else if (i == now.size() || before[j] < now[i]) {
        say("leave", before[j++]);
      } else {
        say("stay", now[i++]);
        ++j;
      }
    }
    before = now;

    scene.stepTriggers(events);
    std::vector<std::string> got;
    for (auto& e : events) {
      const char* ph = e.phase == TriggerPhase::Enter  ? "enter"
                       : e.phase == TriggerPhase::Stay ? "stay"
                                                       : "leave";
      got.push_back(std::string(ph) + " " + std::to_string(scene.proxy(e.a).serial) + "-" +
                    std::to_string(scene.proxy(e.b).serial));
    }
    ASSERT_EQ(got, want) << "round " << round;
    std::vector<Pair> held;
    for (auto& c : scene.contacts()) held.push_back({c.sa, c.sb});
    ASSERT_EQ(held, now) << "round " << round;
  }
}

// Fast continuous spheres among still shapes of every kind and slow discrete movers, against a
// model that sweeps every pair: the same contacts each step, whatever the order they come in.
TEST(TriggerTrackingModel, ContinuousSpheresAgreeWithSweepingEveryPair) {
  Random rng(11);
  auto f = [&](float lo, float hi) { return lo + (hi - lo) * rng.value(); };
  PhysicsScene scene(3.0f);
  struct Model {
    uint32_t id;
    uint64_t serial;
    Vec3 from;  // where a continuous sphere stood at the last step
  };
  std::vector<Model> all;
  uint64_t serial = 1;
  for (int i = 0; i < 60; ++i) {
    Vec3 c{f(-15, 15), f(0, 2), f(-15, 15)};
    Shape s = i % 3 == 0   ? Shape{Sphere{c, f(0.3f, 1.5f)}}
              : i % 3 == 1 ? Shape{OrientedBox{c, {f(0.05f, 2), 1, f(0.05f, 2)}, Quat::euler(0, f(0, 360), 0)}}
                           : Shape{Capsule::along(c, Vec3::up(), 2, 0.5f)};
    ColliderProxy p;
    p.shape = s;
    p.serial = p.group = serial++;
    p.isTrigger = i % 2 == 0;
    p.moving = i % 5 == 0;  // slow discrete movers
    all.push_back({scene.add(p), p.serial, c});
  }
  for (int i = 0; i < 30; ++i) {
    Vec3 c{f(-15, 15), f(0, 2), f(-15, 15)};
    ColliderProxy p;
    p.shape = Sphere{c, f(0.05f, 0.4f)};
    p.serial = p.group = serial++;
    p.isTrigger = true;
    p.moving = p.continuous = true;
    all.push_back({scene.add(p), p.serial, c});
  }
  auto sweeps = [&](const Model& m) {
    const ColliderProxy& p = scene.proxy(m.id);
    return p.continuous && p.moving && p.enabled && !(std::get<Sphere>(p.shape).center == m.from);
  };
  auto way = [&](const Model& m) {
    const Sphere& s = std::get<Sphere>(scene.proxy(m.id).shape);
    return Capsule{m.from, s.center, s.radius};
  };
  std::vector<TriggerEvent> events;
  std::set<std::pair<uint64_t, uint64_t>> before;
  auto endContactsOf = [&](uint64_t serial) {
    std::erase_if(before, [&](const auto& c) { return c.first == serial || c.second == serial; });
  };
  for (int round = 0; round < 60; ++round) {
    for (Model& m : all) {
      const ColliderProxy& p = scene.proxy(m.id);
      if (p.continuous) {
        const Sphere s = std::get<Sphere>(p.shape);
        if (rng.value() < 0.05f) {
          // Switched off, its contacts end without a word; switched on, its way starts there.
          if (p.enabled) endContactsOf(m.serial);
          scene.setEnabled(m.id, !p.enabled);
          m.from = s.center;
        }
        Vec3 c = s.center + Vec3{f(-6, 6), f(-0.2f, 0.2f), f(-6, 6)};
        c.x = std::clamp(c.x, -16.0f, 16.0f);
        c.z = std::clamp(c.z, -16.0f, 16.0f);
        scene.setShape(m.id, Sphere{c, s.radius});
        if (p.enabled && rng.value() < 0.02f) {  // off and on again: no way behind it
          endContactsOf(m.serial);
          scene.setEnabled(m.id, false);
          scene.setEnabled(m.id, true);
          m.from = c;
        }
      } else if (p.moving) {
        scene.setShape(m.id, translated(p.shape, {f(-0.2f, 0.2f), 0, f(-0.2f, 0.2f)}));
      }
    }
    std::set<std::pair<uint64_t, uint64_t>> now;
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        const Model &x = all[i], &y = all[j];
        const ColliderProxy& a = scene.proxy(x.id);
        const ColliderProxy& b = scene.proxy(y.id);
        if (!a.enabled || !b.enabled || !(a.isTrigger || b.isTrigger) || !(a.moving || b.moving)) continue;
        bool sa = sweeps(x), sb = sweeps(y), hit;
        if (sa && sb) {
          const Sphere& A = std::get<Sphere>(a.shape);
          const Sphere& B = std::get<Sphere>(b.shape);
          hit = overlapSphereCapsule(Sphere{y.from, B.radius},
                                     Capsule{x.from, x.from + (A.center - x.from) - (B.center - y.from), A.radius});
        } else {
          Shape s1 = sa ? Shape{way(x)} : a.shape, s2 = sb ? Shape{way(y)} : b.shape;
          hit = a.moving ? overlaps(s1, s2) : overlaps(s2, s1);
        }
        if (hit) now.insert({x.serial, y.serial});
      }
    std::vector<std::string> want, got;
    for (auto& c : now) {
      std::string pair = std::to_string(c.first) + "-" + std::to_string(c.second);
      if (!before.count(c)) want.push_back("enter " + pair);
      want.push_back("stay " + pair);
    }
    for (auto& c : before)
      if (!now.count(c)) want.push_back("leave " + std::to_string(c.first) + "-" + std::to_string(c.second));
    scene.stepTriggers(events);
    for (auto& e : events) {
      const char* ph = e.phase == TriggerPhase::Enter ? "enter" : e.phase == TriggerPhase::Stay ? "stay" : "leave";
      got.push_back(std::string(ph) + " " + std::to_string(scene.proxy(e.a).serial) + "-" +
                    std::to_string(scene.proxy(e.b).serial));
    }
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got, want) << "round " << round;
    before = now;
    for (Model& m : all)
      if (const Sphere* s = std::get_if<Sphere>(&scene.proxy(m.id).shape)) m.from = s->center;
  }
}
