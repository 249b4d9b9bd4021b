#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/Log.h"
#include "engine/nav/NavField.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavPathfinder.h"

using namespace sw;

namespace {

// 20 x 20 ground round the origin, height 1, with a wall along x = 0 from z = -6 to z = 6.
NavGrid wallLevel(float radius = 0.5f) {
  NavGeometry geo;
  geo.addArea({0, 0}, {20, 20}, 0, 1.0f);
  geo.addBox({0, 0}, {1, 12});
  NavGrid grid;
  NavGrid::Settings s;
  s.min = {-12, -12};
  s.max = {12, 12};
  s.agentRadius = radius;
  grid.build(geo, s);
  return grid;
}

float pathLength(const std::vector<Vec3>& p) {
  float d = 0;
  for (size_t i = 1; i < p.size(); ++i) d += Vec3::distance(p[i - 1], p[i]);
  return d;
}

}  // namespace

TEST(NavGrid, WalkableCellsKeepTheAgentOnTheGroundAndOffObstacles) {
  NavGrid g = wallLevel();
  struct Case {
    Vec3 p;
    bool walkable;
  } cases[] = {
      {{-5, 0, 0}, true},   {{9.2f, 0, 0}, true},  {{9.8f, 0, 0}, false},  // ground edge less the radius
      {{0, 0, 0}, false},   {{0.9f, 0, 0}, false}, {{1.3f, 0, 0}, true},   // wall plus the radius
      {{0, 0, 6.8f}, true}, {{0, 0, 6.3f}, false}, {{15, 0, 0}, false},    // beyond the wall's end, off grid
  };
  for (auto& c : cases) EXPECT_EQ(g.walkableAt(c.p), c.walkable) << c.p.x << "," << c.p.z;
  EXPECT_FLOAT_EQ(g.heightOf(g.cellAt({-5, 0, 0})), 1.0f);
}

TEST(NavGrid, PointsFallInTheCellBelowThemAndOffTheGridInTheNearestEdgeCell) {
  NavGrid g = wallLevel();  // 48 x 48 cells of 0.5 m from (-12, -12)
  ASSERT_EQ(g.width(), 48);
  struct Case {
    float x, z;
    int cx, cz;
  } cases[] = {
      {-12, -12, 0, 0},      {-11.5f, -11.01f, 1, 1}, {0.25f, -0.25f, 24, 23},  // on and inside edges
      {-12.0001f, 0, 0, 24}, {-12.3f, -12.5f, 0, 0},  {-40, -1e6f, 0, 0},       // just and far below
      {11.99f, 12, 47, 47},  {50, 3.2f, 47, 30},                                // at and beyond the top
  };
  for (const Case& c : cases) {
    const int cell = g.cellAt(c.x, c.z);
    EXPECT_EQ(g.cellX(cell), c.cx) << c.x << "," << c.z;
    EXPECT_EQ(g.cellZ(cell), c.cz) << c.x << "," << c.z;
  }
}

TEST(NavGrid, TurnedAreasAndObstaclesAndThinWalls) {
  NavGeometry geo;
  // A 20 x 2 strip turned 45 degrees: its corner region of the bounding square is not ground.
  geo.addArea({0, 0}, {20, 2}, 45);
  geo.addCircle({3, -3}, 0.5f);
  NavGrid g;
  NavGrid::Settings s;
  s.min = {-10, -10};
  s.max = {10, 10};
  s.agentRadius = 0.25f;
  g.build(geo, s);
  // +45 degrees about +y turns local +x towards -z.
  EXPECT_TRUE(g.walkableAt({-5, 0, 5}));
  EXPECT_FALSE(g.walkableAt({3, 0, -3}));  // circle on the strip
  EXPECT_TRUE(g.walkableAt({1.5f, 0, -1.5f}));
  EXPECT_FALSE(g.walkableAt({5, 0, 5}));  // inside the bounds, off the strip

  // A wall thinner than a cell still cuts sight for a zero-radius agent.
  NavGeometry thin;
  thin.addArea({0, 0}, {20, 20});
  thin.addBox({0.1f, 0}, {0.05f, 30});
  s.agentRadius = 0;
  g.build(thin, s);
  EXPECT_FALSE(g.lineOfSight({-3, 0, 0.2f}, {3, 0, -0.7f}));
  EXPECT_TRUE(g.lineOfSight({-3, 0, 0.2f}, {-1, 0, 4}));
}

TEST(NavGrid, SightDoesNotSlipBetweenDiagonalCells) {
  NavGeometry geo;
  geo.addArea({0, 0}, {10, 10});
  // Two blocked cells touching only at the corner (0, 0).
  geo.addBox({-0.25f, -0.25f}, {0.5f, 0.5f});
  geo.addBox({0.25f, 0.25f}, {0.5f, 0.5f});
  NavGrid g;
  NavGrid::Settings s;
  s.min = {-5, -5};
  s.max = {5, 5};
  s.agentRadius = 0;
  g.build(geo, s);
  EXPECT_FALSE(g.lineOfSight({-1.25f, 0, 1.25f}, {1.25f, 0, -1.25f}));
  std::vector<Vec3> path;
  NavPathfinder pf(g);
  ASSERT_TRUE(pf.findPath({-0.75f, 0, 0.75f}, {0.75f, 0, -0.75f}, path));
  EXPECT_GT(path.size(), 2u);
}

TEST(NavGrid, NearestWalkablePoint) {
  NavGrid g = wallLevel();
  struct Case {
    Vec3 p, expect;
  } cases[] = {
      {{0.2f, 0, 2}, {1.0f, 1, 2}},  // inside the wall: out its nearer side
      {{30, 5, 0}, {9.5f, 1, 0}},    // off the grid: the eroded ground edge
      {{-4, 0, -4}, {-4, 1, -4}},    // already walkable
      {{0, 0, -20}, {0, 1, -9.5f}},  // far below the wall's end
  };
  for (auto& c : cases) {
    Vec3 out;
    ASSERT_TRUE(g.nearestWalkablePoint(c.p, out));
    EXPECT_NEAR(out.x, c.expect.x, 0.01f) << c.p.x << "," << c.p.z;
    EXPECT_NEAR(out.z, c.expect.z, 0.01f) << c.p.x << "," << c.p.z;
    EXPECT_FLOAT_EQ(out.y, c.expect.y);
    EXPECT_TRUE(g.walkableAt(out));
  }
  NavGrid empty;
  NavGrid::Settings s;
  empty.build(NavGeometry{}, s);
  Vec3 out;
  EXPECT_FALSE(empty.nearestWalkablePoint({0, 0, 0}, out));
}

TEST(NavPathfinder, GoesRoundTheWallWithFewStraightLegs) {
  NavGrid g = wallLevel();
  NavPathfinder pf(g);
  std::vector<Vec3> path;
  ASSERT_TRUE(pf.findPath({-5, 0, 0}, {5, 0, 0}, path));
  ASSERT_GE(path.size(), 3u);
  EXPECT_NEAR(path.front().x, -5, 1e-4f);
  EXPECT_NEAR(path.back().x, 5, 1e-4f);
  for (size_t i = 1; i < path.size(); ++i) EXPECT_TRUE(g.lineOfSight(path[i - 1], path[i])) << i;
  // Round the grown wall's corners (+-1, 6.5): 2 * sqrt(4^2 + 6.5^2) + 2 = 17.26.
  EXPECT_GT(pathLength(path), 17.2f);
  EXPECT_LT(pathLength(path), 17.5f);
  EXPECT_LE(path.size(), 5u);

  // In plain sight: one leg, no search.
  ASSERT_TRUE(pf.findPath({-5, 0, -8}, {-5, 0, 8}, path));
  EXPECT_EQ(path.size(), 2u);
}

TEST(NavPathfinder, OffMeshGoalEndsAtNearestWalkablePointAndEnclosedGoalFails) {
  NavGrid g = wallLevel();
  NavPathfinder pf(g);
  std::vector<Vec3> path;
  ASSERT_TRUE(pf.findPath({-5, 0, 0}, {0.3f, 0, 0}, path));  // inside the wall
  EXPECT_NEAR(path.back().x, 1.0f, 0.01f);
  EXPECT_NEAR(path.back().z, 0.0f, 0.01f);

  NavGeometry geo;
  geo.addArea({0, 0}, {20, 20});
  // A closed ring of walls round (5, 5).
  geo.addBox({5, 3}, {5, 0.5f});
  geo.addBox({5, 7}, {5, 0.5f});
  geo.addBox({3, 5}, {0.5f, 5});
  geo.addBox({7, 5}, {0.5f, 5});
  NavGrid closed;
  NavGrid::Settings s;
  s.min = {-10, -10};
  s.max = {10, 10};
  closed.build(geo, s);
  NavPathfinder pf2(closed);
  EXPECT_FALSE(pf2.findPath({-5, 0, -5}, {5, 0, 5}, path));
  EXPECT_TRUE(path.empty());
}

TEST(NavPathfinder, SearchCostMatchesAFullDijkstraFieldOnAClutteredMap) {
  // Jump point search must find grid paths as short as plain Dijkstra does.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-28, 28), sz(0.5f, 5), yaw(0, 90);
  NavGeometry geo;
  geo.addArea({0, 0}, {60, 60});
  for (int i = 0; i < 40; ++i) geo.addBox({u(rng), u(rng)}, {sz(rng), sz(rng)}, i % 2 ? yaw(rng) : 0);
  for (int i = 0; i < 20; ++i) geo.addCircle({u(rng), u(rng)}, sz(rng) * 0.5f);
  NavGrid g;
  NavGrid::Settings s;
  s.min = {-30, -30};
  s.max = {30, 30};
  g.build(geo, s);
  NavPathfinder pf(g);
  NavField field;
  std::vector<Vec3> path;
  int searched = 0;
  for (int q = 0; q < 40; ++q) {
    Vec3 a{u(rng), 0, u(rng)}, b{u(rng), 0, u(rng)};
    if (!g.walkableAt(a) || !g.walkableAt(b)) continue;
    field.build(g, g.cellAt(b));
    const bool reachable = field.reached(g.cellAt(a));
    ASSERT_EQ(pf.findPath(a, b, path), reachable) << q;
    if (!reachable || pf.lastCost() == 0) continue;
    ++searched;
    EXPECT_EQ(pf.lastCost(), field.cost(g.cellAt(a))) << q;
    for (size_t i = 1; i < path.size(); ++i) EXPECT_TRUE(g.lineOfSight(path[i - 1], path[i])) << q;
  }
  EXPECT_GT(searched, 10);

  // A field built a few cells at a time ends the same, and what it reaches on the way is final.
  NavField whole, slow;
  const int root = g.nearestWalkableCell({0, 0, 0});
  whole.build(g, root);
  slow.begin(g, root);
  int rounds = 0;
  while (!slow.complete()) {
    slow.advance(97);
    ++rounds;
    for (int c = 0; c < g.cellCount(); c += 13)
      if (slow.reached(c)) {
        ASSERT_EQ(slow.cost(c), whole.cost(c)) << c;
      }
  }
  EXPECT_GT(rounds, 10);
  for (int c = 0; c < g.cellCount(); ++c) ASSERT_EQ(slow.reached(c), whole.reached(c)) << c;
}

TEST(NavGrid, AGridBeyondItsCellLimitIsBuiltCoarserAndAHugeAgentIsCapped) {
  struct Case {
    Vec2 min, max;
    float cellSize, radius;
    const char* log;
  } cases[] = {
      {{-5e6f, -5e6f}, {5e6f, 5e6f}, 0.5f, 0.5f, "cells of"},            // 10^7 units a side
      {{-1e38f, -1e38f}, {1e38f, 1e38f}, 0.5f, 0.5f, "cells of"},
      {{-INFINITY, -1}, {INFINITY, 1}, 0.5f, 0.5f, "cannot be built"},  // beyond any grid
      {{-12, -12}, {12, 12}, 0.5f, 1e9f, "wider than 32 cells"},
  };
  for (auto& c : cases) {
    LogCapture log;
    NavGeometry geo;
    geo.addArea({0, 0}, {20, 20}, 0, 1.0f);
    NavGrid grid;
    NavGrid::Settings s;
    s.min = c.min;
    s.max = c.max;
    s.cellSize = c.cellSize;
    s.agentRadius = c.radius;
    grid.build(geo, s);
    EXPECT_LE(int64_t(grid.width()) * grid.depth(), int64_t(NavGrid::kMaxCells) + 2 * (grid.width() + grid.depth()) + 1);
    bool said = false;
    for (auto& l : log.lines()) said = said || l.text.find(c.log) != std::string::npos;
    EXPECT_TRUE(said) << c.log << (log.lines().empty() ? std::string() : ": " + log.lines().back().text);
  }
}
