/*
 * Covers two components that supply points for drawn lines: one records where its object has been
 * as the world steps, the other holds points set by hand. The trail test runs as one timeline of
 * 0.1 s steps, so each check depends on the moves before it.
 */
#include <gtest/gtest.h>

#include "engine/render/LineDrawer.h"
#include "engine/render/Trail.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

TEST(TrailTest, KeepsRecentPlacesAndStartsFreshWhenSwitchedOn) {
  World w{nullptr};
  auto& g = w.createObject("Bolt");
  auto& trail = g.addComponent<Trail>();
  trail.lifetime = 0.35f;
  trail.minDistance = 0.5f;
  for (int i = 1; i <= 6; ++i) {
    g.transform().setPosition({static_cast<float>(i), 0, 0});
    w.step(0.1f);
  }
  // Places of the last 0.35 s: x = 3 (0.3 s ago) up to 6.
  ASSERT_EQ(trail.points().size(), 4u);
  EXPECT_EQ(trail.points().front().position, Vec3(3, 0, 0));
  EXPECT_EQ(trail.points().back().position, Vec3(6, 0, 0));
  g.transform().setPosition({6.2f, 0, 0});  // too close to count as a new place
  w.step(0.1f);
  // At 0.7 s the place x = 3 is 0.4 s old and dropped, while 6.2 is only 0.2 from the last place,
  // leaving 4, 5 and 6.
  EXPECT_EQ(trail.points().size(), 3u);
  trail.maxPoints = 2;
  g.transform().setPosition({8, 0, 0});
  w.step(0.1f);
  // Age alone would leave 5, 6 and 8; maxPoints cuts that to two.
  EXPECT_EQ(trail.points().size(), 2u);

  trail.setEnabled(false);
  g.transform().setPosition({100, 0, 0});
  w.step(0.1f);
  trail.setEnabled(true);
  w.step(0.1f);
  ASSERT_EQ(trail.points().size(), 1u);  // no streak back to x = 8
  EXPECT_EQ(trail.points().front().position, Vec3(100, 0, 0));
}

TEST(LineDrawerTest, PointsCanBeSetByIndexAndFollowTheObjectInLocalSpace) {
  World w{nullptr};
  auto& g = w.createObject("Aim");
  g.transform().setPosition({1, 0, 0});
  auto& line = g.addComponent<LineDrawer>();
  line.setPositionCount(2);
  line.setPosition(1, {0, 0, 5});
  line.setPosition(2, {9, 9, 9});  // out of range: ignored
  EXPECT_EQ(line.positionCount(), 2);
  EXPECT_EQ(line.worldPositions()[1], Vec3(0, 0, 5));
  line.worldSpace = false;
  // The stored point is unchanged; the object's position (1, 0, 0) is now added to it.
  EXPECT_EQ(line.worldPositions()[1], Vec3(1, 0, 5));
  line.setPositionCount(-1);
  EXPECT_EQ(line.positionCount(), 0);
}

}  // namespace
