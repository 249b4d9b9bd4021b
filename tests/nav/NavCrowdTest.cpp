#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavCrowd.h"

using namespace sw;

namespace {

// 20 x 20 ground round the origin with a wall along x = 0 from z = -6 to z = 6.
struct WallLevel {
  NavGrid grid;
  WallLevel() {
    NavGeometry geo;
    geo.addArea({0, 0}, {20, 20});
    geo.addBox({0, 0}, {1, 12});
    NavGrid::Settings s;
    s.min = {-12, -12};
    s.max = {12, 12};
    grid.build(geo, s);
  }
};

float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Steps the crowd at 60 frames a second until every agent given has arrived (or time runs out),
// checking no agent ever stands on a blocked cell.
bool runUntilArrived(NavCrowd& crowd, const NavGrid& grid, const std::vector<int>& ids, float seconds) {
  for (int f = 0; f < seconds * 60; ++f) {
    crowd.update(1.0f / 60);
    bool all = true;
    for (int id : ids) {
      EXPECT_TRUE(grid.walkableAt(crowd.position(id))) << "agent " << id << " frame " << f;
      if (crowd.remainingDistance(id) > 0.05f) all = false;
    }
    if (all) return true;
  }
  return false;
}

}  // namespace

TEST(NavCrowd, AgentsWalkRoundTheWallOnTheirOwnOrThroughASharedField) {
  for (int count : {1, 6}) {
    WallLevel lv;
    NavCrowd crowd(lv.grid);
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(crowd.addAgent({-5, 0, -3.0f + i * 1.2f}));
    for (int id : ids) crowd.setDestination(id, {5, 0, 0});
    EXPECT_TRUE(crowd.pathPending(ids[0]));
    crowd.update(1.0f / 60);
    EXPECT_TRUE(crowd.hasPath(ids[0]));
    EXPECT_EQ(crowd.mode(ids[0]), count == 1 ? NavCrowd::Mode::Path : NavCrowd::Mode::Field) << count;
    // The route is longer than the blocked straight line, and its corners are walkable legs.
    EXPECT_GT(crowd.remainingDistance(ids[0]), 12.0f);
    std::vector<Vec3> route;
    crowd.corners(ids[0], route);
    ASSERT_GE(route.size(), 3u) << count;
    EXPECT_LT(flat(route.back(), {5, 0, 0}), 1e-3f) << count;
    for (size_t k = 1; k < route.size(); ++k)
      EXPECT_TRUE(lv.grid.lineOfSight(route[k - 1], route[k])) << count;
    if (count == 1) {
      ASSERT_TRUE(runUntilArrived(crowd, lv.grid, ids, 15));
      EXPECT_LT(flat(crowd.position(ids[0]), {5, 0, 0}), 0.06f);
    } else {
      // A group cannot all stand on the goal: they gather round it, shoulder to shoulder.
      runUntilArrived(crowd, lv.grid, ids, 15);
      for (int id : ids) EXPECT_LT(flat(crowd.position(id), {5, 0, 0}), 2.0f) << id;
    }
    EXPECT_EQ(crowd.fieldBuildsTotal(), count == 1 ? 0 : 1);
  }
}

TEST(NavCrowd, OffMeshDestinationEndsAtTheNearestWalkablePoint) {
  WallLevel lv;
  NavCrowd crowd(lv.grid);
  int a = crowd.addAgent({-5, 0, 0});
  crowd.setDestination(a, {0.3f, 0, 2});  // inside the wall; nearest open ground is x = 1
  ASSERT_TRUE(runUntilArrived(crowd, lv.grid, {a}, 15));
  EXPECT_NEAR(crowd.position(a).x, 1.0f, 0.05f);
  EXPECT_NEAR(crowd.position(a).z, 2.0f, 0.05f);
  EXPECT_EQ(crowd.destination(a), Vec3(0.3f, 0, 2));
}

TEST(NavCrowd, StoppedFlagAndZeroVelocityHalt) {
  WallLevel lv;
  NavCrowd crowd(lv.grid);
  int a = crowd.addAgent({-8, 0, -8});
  crowd.setDestination(a, {-8, 0, 8});
  for (int f = 0; f < 60; ++f) crowd.update(1.0f / 60);
  ASSERT_NEAR(crowd.velocity(a).magnitude(), 3.5f, 0.01f);

  // Zero velocity: gone at once, so the next frame only starts to speed up again.
  Vec3 p = crowd.position(a);
  crowd.setVelocity(a, {});
  EXPECT_EQ(crowd.velocity(a), Vec3{});
  crowd.update(1.0f / 60);
  EXPECT_LE(flat(crowd.position(a), p), 8.0f / 60 / 60 + 1e-5f);

  // Stopped: slows at its acceleration, then stands still while keeping its path.
  crowd.setStopped(a, true);
  for (int f = 0; f < 60; ++f) crowd.update(1.0f / 60);
  p = crowd.position(a);
  for (int f = 0; f < 30; ++f) crowd.update(1.0f / 60);
  EXPECT_EQ(crowd.position(a), p);
  EXPECT_TRUE(crowd.hasPath(a));
  crowd.setStopped(a, false);
  ASSERT_TRUE(runUntilArrived(crowd, lv.grid, {a}, 10));

  // Reset: no destination, no path, nothing left to walk.
  crowd.setDestination(a, {-8, 0, -8});
  crowd.update(1.0f / 60);
  crowd.resetPath(a);
  EXPECT_FALSE(crowd.hasPath(a));
  EXPECT_EQ(crowd.remainingDistance(a), 0.0f);
}

TEST(NavCrowd, ReplansWhenTheDestinationMoves) {
  // Own path (one agent) and shared field (five agents): the destination jumps behind the wall.
  for (int count : {1, 5}) {
    WallLevel lv;
    NavCrowd crowd(lv.grid);
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(crowd.addAgent({-5, 0, -2.0f + i}));
    for (int id : ids) crowd.setDestination(id, {-5, 0, 8});
    for (int f = 0; f < 30; ++f) crowd.update(1.0f / 60);
    for (int id : ids) crowd.setDestination(id, {5, 0, -2});
    crowd.update(1.0f / 60);
    EXPECT_GT(crowd.remainingDistance(ids[0]), 12.0f) << count;
    // Then it creeps along every frame, as a walking hero does.
    Vec3 d{5, 0, -2};
    for (int f = 0; f < 60 * 15; ++f) {
      d.z = std::min(4.0f, d.z + 0.02f);
      for (int id : ids) crowd.setDestination(id, d);
      crowd.update(1.0f / 60);
    }
    // A group gathers round the goal rather than on it.
    for (int id : ids) EXPECT_LT(flat(crowd.position(id), {5, 0, 4}), count == 1 ? 0.1f : 1.6f) << count;
    if (count > 1) {
      EXPECT_LE(crowd.fieldBuildsTotal(), 4);
    }
  }
}

TEST(NavCrowd, AgentsKeepApart) {
  WallLevel lv;
  NavCrowd crowd(lv.grid);
  std::vector<int> ids;
  // Four on one spot with nowhere to go, eight converging on one point.
  for (int i = 0; i < 4; ++i) ids.push_back(crowd.addAgent({-6, 0, -6}));
  for (int i = 0; i < 8; ++i) {
    int id = crowd.addAgent({5.0f + (i % 4), 0, -8.0f + (i / 4)});
    crowd.setDestination(id, {5, 0, 5});
    ids.push_back(id);
  }
  for (int f = 0; f < 60 * 8; ++f) crowd.update(1.0f / 60);
  float closest = 1e9f;
  for (size_t i = 0; i < ids.size(); ++i)
    for (size_t j = i + 1; j < ids.size(); ++j)
      closest = std::min(closest, flat(crowd.position(ids[i]), crowd.position(ids[j])));
  EXPECT_GT(closest, 0.8f);
  for (int id : ids) EXPECT_TRUE(lv.grid.walkableAt(crowd.position(id)));
}

TEST(NavCrowd, SmallAgentsKeepClearOfABigOne) {
  // Eight small agents make for the spot where a big one stands: they end round it, not in it.
  WallLevel lv;
  NavCrowd crowd(lv.grid);
  NavCrowd::Params big;
  big.radius = 1.5f;
  const int giant = crowd.addAgent({5, 0, 0}, big);
  std::vector<int> small;
  for (int i = 0; i < 8; ++i) {
    small.push_back(crowd.addAgent({2.0f + (i % 4) * 2.0f, 0, i < 4 ? -8.0f : 8.0f}));
    crowd.setDestination(small.back(), {5, 0, 0});
  }
  for (int f = 0; f < 60 * 8; ++f) crowd.update(1.0f / 60);
  for (int id : small) {
    EXPECT_GT(flat(crowd.position(id), crowd.position(giant)), 0.8f * 2.0f) << id;
    for (int other : small) {
      if (other == id) continue;
      EXPECT_GT(flat(crowd.position(id), crowd.position(other)), 0.8f) << id << " " << other;
    }
  }
}

TEST(NavCrowd, PausedFramesChangeNothingAndRunsRepeatExactly) {
  auto run = [](bool pauseMidway) {
    WallLevel lv;
    NavCrowd crowd(lv.grid);
    for (int i = 0; i < 10; ++i) {
      int id = crowd.addAgent({-6.0f + (i % 3), 0, -6.0f + i});
      crowd.setDestination(id, {6, 0, static_cast<float>(i % 4)});
    }
    std::vector<Vec3> out;
    for (int f = 0; f < 120; ++f) {
      if (pauseMidway && f == 60) {
        std::vector<Vec3> before, vel;
        for (int id = 0; id < 10; ++id)
          before.push_back(crowd.position(id)), vel.push_back(crowd.velocity(id));
        for (int k = 0; k < 10; ++k) crowd.update(0);
        for (int id = 0; id < 10; ++id) {
          EXPECT_EQ(crowd.position(id).x, before[id].x);
          EXPECT_EQ(crowd.position(id).z, before[id].z);
          EXPECT_EQ(crowd.velocity(id).x, vel[id].x);
        }
      }
      crowd.update(1.0f / 60);
    }
    for (int id = 0; id < 10; ++id) out.push_back(crowd.position(id));
    return out;
  };
  auto a = run(false), b = run(true);
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].z, b[i].z);
  }
}

TEST(NavCrowd, TurnsTowardsItsHeadingAtItsAngularSpeed) {
  WallLevel lv;
  NavCrowd crowd(lv.grid);
  int a = crowd.addAgent({-8, 0, -8});
  crowd.params(a).angularSpeed = 90;
  crowd.setYaw(a, 0);                   // facing +z
  crowd.setDestination(a, {8, 0, -8});  // due +x: 90 degrees to turn
  crowd.update(0.5f);
  EXPECT_NEAR(crowd.yaw(a), 45.0f, 1e-3f);
  crowd.update(0.5f);
  EXPECT_NEAR(crowd.yaw(a), 90.0f, 1e-3f);
}

TEST(NavCrowd, HeadingOfADirectionIsItsArctangentInDegrees) {
  // Within a few float roundings everywhere round the circle and at any length; exact on the axes.
  float worst = 0;
  for (int i = 0; i < 200000; ++i) {
    const double th = (i + 0.5) * 2 * M_PI / 200000 - M_PI;
    for (double r : {0.011, 1.0, 37.0}) {
      const float x = static_cast<float>(r * std::sin(th)), z = static_cast<float>(r * std::cos(th));
      const double want = std::atan2(double(x), double(z)) * 180.0 / M_PI;
      const float ulp = std::nextafter(std::fabs(float(want)), 1e9f) - std::fabs(float(want));
      worst = std::max(worst, static_cast<float>(std::fabs(NavCrowd::headingOf(x, z) - want) / ulp));
    }
  }
  EXPECT_LE(worst, 4.0f);
  const float axes[][3] = {{0, 1, 0}, {2, 0, 90}, {0, -3, 180}, {-1, 0, -90}};
  for (auto& a : axes) EXPECT_EQ(NavCrowd::headingOf(a[0], a[1]), a[2]) << a[0] << " " << a[1];
  EXPECT_EQ(NavCrowd::headingOf(0, 0), 0.0f);
}

TEST(NavCrowd, FieldsBuiltOverSeveralFramesStillBringAgentsHome) {
  // 200 x 120 m split by a wall along x = 0: more cells than one update builds, so each field
  // takes a few frames, and the finished field of the west half stands in for the east's goal
  // while that one is built, though it reaches none of the east.
  NavGeometry geo;
  geo.addArea({0, 0}, {200, 120});
  geo.addBox({0, 0}, {1, 120});
  geo.addBox({12, 12}, {6, 6});  // hides the east goal from the east pack
  NavGrid grid;
  NavGrid::Settings s;
  s.min = {-100, -60};
  s.max = {100, 60};
  grid.build(geo, s);
  NavCrowd crowd(grid);
  std::vector<int> west, east;
  for (int i = 0; i < 4; ++i) west.push_back(crowd.addAgent({-20.0f - i, 0, -20}));
  for (int i = 0; i < 4; ++i) east.push_back(crowd.addAgent({20.0f + (i % 2), 0, 20.0f + (i / 2)}));
  for (int id : west) crowd.setDestination(id, {-3, 0, 0});
  for (int f = 0; f < 10; ++f) crowd.update(1.0f / 60);
  for (int id : east) crowd.setDestination(id, {3, 0, 0});
  crowd.update(1.0f / 60);
  for (int id : east) EXPECT_TRUE(crowd.hasPath(id));
  for (int f = 0; f < 60 * 12; ++f) crowd.update(1.0f / 60);
  for (int id : west) EXPECT_LT(flat(crowd.position(id), {-3, 0, 0}), 2.0f) << id;
  for (int id : east) EXPECT_LT(flat(crowd.position(id), {3, 0, 0}), 2.0f) << id;
  EXPECT_EQ(crowd.fieldBuildsTotal(), 2);
}

TEST(NavCrowd, StopsShortByTheStoppingDistanceWithoutOvershooting) {
  WallLevel lv;
  NavCrowd crowd(lv.grid);
  for (float stop : {0.0f, 2.0f}) {
    int a = crowd.addAgent({-8, 0, -8.0f + stop * 3});
    crowd.params(a).stoppingDistance = stop;
    const Vec3 goal{-2, 0, -8.0f + stop * 3};
    crowd.setDestination(a, goal);
    float closest = 1e9f;
    for (int f = 0; f < 60 * 4; ++f) {
      crowd.update(1.0f / 60);
      closest = std::min(closest, flat(crowd.position(a), goal));
    }
    EXPECT_NEAR(flat(crowd.position(a), goal), stop, 0.05f) << stop;
    EXPECT_GT(closest, stop - 0.05f) << stop;  // never ran past the stopping point
    EXPECT_LT(crowd.velocity(a).magnitude(), 0.05f) << stop;
    crowd.removeAgent(a);
  }
  // A later agent may take a removed one's slot, but none of its state.
  int fresh = crowd.addAgent({-8, 0, 8});
  EXPECT_EQ(crowd.agentCount(), 1);
  EXPECT_FALSE(crowd.hasPath(fresh));
  EXPECT_EQ(crowd.params(fresh).stoppingDistance, 0.0f);
  EXPECT_EQ(crowd.velocity(fresh), Vec3{});
}

TEST(NavCrowd, HeadOnInAOneAgentPassageGetsThrough) {
  // A 10 m passage only one agent wide (walkable z 0 to 0.5), walked from both ends at once.
  NavGeometry geo;
  geo.addArea({0, 0}, {30, 10});
  geo.addBox({0, 3.5f}, {10, 5.3f});
  geo.addBox({0, -3.5f}, {10, 6.3f});
  NavGrid grid;
  NavGrid::Settings s;
  s.min = {-16, -6};
  s.max = {16, 6};
  grid.build(geo, s);
  ASSERT_TRUE(grid.walkableAt({0, 0, 0.25f}));
  ASSERT_FALSE(grid.walkableAt({0, 0, 0.75f}));
  ASSERT_FALSE(grid.walkableAt({0, 0, -0.25f}));
  NavCrowd crowd(grid);
  int a = crowd.addAgent({-8, 0, 0.25f}), b = crowd.addAgent({8, 0, 0.25f});
  crowd.setDestination(a, {8, 0, 0.25f});
  crowd.setDestination(b, {-8, 0, 0.25f});
  ASSERT_TRUE(runUntilArrived(crowd, grid, {a, b}, 15));
  EXPECT_LT(flat(crowd.position(a), {8, 0, 0.25f}), 0.06f);
  EXPECT_LT(flat(crowd.position(b), {-8, 0, 0.25f}), 0.06f);
}
