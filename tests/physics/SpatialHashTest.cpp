#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/PhysicsScene.h"
#include "engine/physics/SpatialHash.h"

using namespace sw;

namespace {

Aabb box(Vec3 c, float half) { return Aabb::around(c, {half, half, half}); }

std::vector<uint32_t> sorted(std::vector<uint32_t> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<uint32_t> queried(const SpatialHash& h, const Aabb& b) {
  std::vector<uint32_t> out;
  h.query(b, [&](uint32_t id) { out.push_back(id); });
  return sorted(out);
}

std::vector<uint32_t> near(const SpatialHash& h, uint32_t id) {
  std::vector<uint32_t> out;
  h.visitNear(id, SpatialHash::kAllKinds, [&](uint32_t other) { out.push_back(other); });
  return sorted(out);
}

std::vector<uint32_t> walked(const SpatialHash& h, Vec3 origin, Vec3 dir, float maxDistance) {
  std::vector<uint32_t> out;
  h.walkRay(origin, dir, maxDistance, [&](uint32_t id) {
    out.push_back(id);
    return std::numeric_limits<float>::infinity();
  });
  return sorted(out);
}

}  // namespace

// A collider spanning millions of cells (a typo in a scale, say) costs what it covers in entries,
// not in cells: every query still finds it, and nothing walks its cells one by one.
TEST(SpatialHash, EntrySpanningMillionsOfCellsIsFoundWithoutWalkingThem) {
  SpatialHash h(3.0f, 12.0f);
  const Vec3 far{3.0e5f, 0, -3.0e5f};
  h.insert(0, box({0, 0, 0}, 1.0e6f), 1);
  h.insert(1, box({0, 0, 0}, 0.5f), 0);
  h.insert(2, box(far, 0.5f), 0);

  EXPECT_EQ(queried(h, box({0, 0, 0}, 1)), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(queried(h, box(far, 1)), (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(queried(h, box({0, 0, 0}, 2.0e6f)), (std::vector<uint32_t>{0, 1, 2}));
  std::vector<uint32_t> kinds;
  h.query(box({0, 0, 0}, 1), uint64_t(1) << 1, [&](uint32_t id) { kinds.push_back(id); });
  EXPECT_EQ(kinds, (std::vector<uint32_t>{0}));
  EXPECT_EQ(walked(h, {0, 0, 0}, {1, 0, 0}, 10), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(walked(h, {far.x, 20, far.z}, {0, -1, 0}, 100), (std::vector<uint32_t>{0, 2}));

  // Its neighbours are what its bounds reach, and it is a neighbour of each of them.
  EXPECT_EQ(near(h, 0), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(near(h, 1), (std::vector<uint32_t>{0}));
  EXPECT_EQ(near(h, 2), (std::vector<uint32_t>{0}));

  // Shrunk, it is back in the cells it now covers; removed, it is gone.
  h.update(0, box(far, 0.5f));
  EXPECT_EQ(queried(h, box({0, 0, 0}, 1)), (std::vector<uint32_t>{1}));
  EXPECT_EQ(queried(h, box(far, 1)), (std::vector<uint32_t>{0, 2}));
  h.update(0, box({0, 0, 0}, 1.0e6f));
  h.remove(0);
  EXPECT_EQ(queried(h, box({0, 0, 0}, 2.0e6f)), (std::vector<uint32_t>{1, 2}));
  EXPECT_FALSE(h.contains(0));
}

// Bounds that are not numbers or lie beyond the cells' reach end in the outermost cells, and a
// query over the whole reach looks at the cells that exist rather than every place one could be.
TEST(SpatialHash, BoundsBeyondReachOrNotNumbersStayBounded) {
  SpatialHash h(3.0f, 12.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  h.insert(0, box({-1.0e9f, 0, -1.0e9f}, 1), 0);
  h.insert(1, box({1.0e9f, 0, 1.0e9f}, 1), 0);
  h.insert(2, Aabb{{nan, nan, nan}, {nan, nan, nan}}, 0);
  h.insert(3, Aabb{{-inf, -inf, -inf}, {inf, inf, inf}}, 0);
  EXPECT_EQ(queried(h, Aabb{{-inf, -inf, -inf}, {inf, inf, inf}}), (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(queried(h, box({1.0e9f, 0, 1.0e9f}, 1)), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(walked(h, {0, 0, 0}, {1, 0, 1}, 100), (std::vector<uint32_t>{3}));
}

// Through the scene: a vast trigger still pairs with what moves in it and is still seen by queries.
TEST(SpatialHash, VastTriggerStillMeetsWhatMovesInIt) {
  PhysicsScene scene;
  auto proxy = [](Shape shape, uint64_t serial, bool trigger, bool moving) {
    ColliderProxy p;
    p.shape = shape;
    p.serial = p.group = serial;
    p.isTrigger = trigger;
    p.moving = moving;
    return p;
  };
  const uint32_t z = scene.add(proxy(Sphere{{0, 0, 0}, 1.0e6f}, 1, true, false));
  const uint32_t w = scene.add(proxy(Sphere{{5, 0, 5}, 0.5f}, 2, false, true));

  std::vector<TriggerEvent> events;
  scene.stepTriggers(events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].phase, TriggerPhase::Enter);
  EXPECT_EQ(events[1].phase, TriggerPhase::Stay);
  scene.setShape(w, Sphere{{2.0e6f, 0, 0}, 0.5f});
  scene.stepTriggers(events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, TriggerPhase::Leave);

  std::vector<uint32_t> found;
  scene.queriesHitTriggers = true;
  scene.overlapSphere({100, 0, 100}, 1, LayerMask::all(), found);
  EXPECT_EQ(found, (std::vector<uint32_t>{z}));
}
