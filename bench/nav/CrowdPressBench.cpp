// A crowd pressing round fixed points on a small arena: 300 agents on 30 x 30 m, each making for
// the nearest of 46 boxed-in points within 7 m (the rest for one open point), chosen again every
// half second. The agents never arrive and keep pushing one another, as a wave of enemies does
// round the towers and the hero; the crowd step is timed alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/nav/NavCrowd.h"

using namespace sw;

namespace {

struct PressArena {
  NavGrid grid;
  std::vector<Vec3> points;
  Vec3 centre{0, 0, -2};

  PressArena() {
    const Vec2 boxes[] = {{-3, 2}, {3, 2}, {0, 5}, {-6, -2}, {6, -2}, {0, -6}};
    for (Vec2 b : boxes) points.push_back({b.x, 0, b.y});
    for (int i = 0; i < 40; ++i) points.push_back({-13.0f + (i % 8) * 3.7f, 0, -12.0f + (i / 8) * 6.0f});
    build(false);
  }

  // With `barrier`, a wall 8 m long stands across the middle of the arena as well.
  void build(bool barrier) {
    NavGeometry geo;
    geo.addArea({0, 0}, {30, 30});
    for (Vec3 q : points) geo.addBox({q.x, q.z}, {1.8f, 1.8f});
    if (barrier) geo.addBox({0, 0}, {8, 1});
    NavGrid::Settings s;
    s.min = {-15, -15};
    s.max = {15, 15};
    s.cellSize = 0.5f;
    s.agentRadius = 0.5f;
    grid.build(geo, s);
  }

  Vec3 targetFor(Vec3 p) const {
    float best = 7.0f * 7.0f;
    Vec3 t = centre;
    for (Vec3 q : points) {
      const float d = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
      if (d < best) {
        best = d;
        t = q;
      }
    }
    return t;
  }
};

// Agents as the game makes them, scattered over the arena, each choosing its target as above.
struct PressCrowd {
  const PressArena& arena;
  NavCrowd crowd;
  std::vector<Vec3> target;
  int frame = 0;

  PressCrowd(const PressArena& a, int n) : arena(a), crowd(a.grid), target(n) {
    std::mt19937 rng(4242);
    std::uniform_real_distribution<float> u(-14.0f, 14.0f);
    NavCrowd::Params p;
    p.speed = 3;
    p.acceleration = 12;
    p.angularSpeed = 360;
    p.radius = 0.5f;
    for (int i = 0; i < n; ++i) crowd.addAgent({u(rng), 0, u(rng)}, p);
    for (int i = 0; i < n; ++i) target[i] = arena.targetFor(crowd.position(i));
    for (int f = 0; f < 120; ++f) step();
  }
  void step() {
    const int n = static_cast<int>(target.size());
    for (int i = 0; i < n; ++i) {
      if ((frame + i) % 30 == 0) target[i] = arena.targetFor(crowd.position(i));
      crowd.setDestination(i, target[i]);
    }
    crowd.update(1.0f / 60);
    ++frame;
  }
};

void BM_CrowdPressFrame(benchmark::State& state) {
  static PressArena arena;
  const int n = static_cast<int>(state.range(0));
  PressCrowd c(arena, n);
  for (auto _ : state) c.step();
  // How much the crowd overlaps at the end: a check that the pressing scene is what is timed.
  int pairs = 0;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      Vec3 a = c.crowd.position(i), b = c.crowd.position(j);
      if (std::hypot(a.x - b.x, a.z - b.z) < 1.0f) ++pairs;
    }
  state.counters["overlapping_pairs"] = pairs;
}
BENCHMARK(BM_CrowdPressFrame)->Arg(300)->Unit(benchmark::kMicrosecond);

// The same crowd while an obstacle comes and goes: once a second the ground is built again with
// the middle wall put up or taken down, so every field and route starts over. The mean covers
// every frame and the rebuilds; the slowest crowd step and the ten after each change show what
// starting over costs the crowd.
void BM_CrowdPressObstacleChanges(benchmark::State& state) {
  PressArena arena;
  PressCrowd c(arena, static_cast<int>(state.range(0)));
  bool barrier = false;
  int sinceChange = 0;
  double slowest = 0, afterChange = 0;
  int changes = 0, framesAfter = 0;
  for (auto _ : state) {
    if (++sinceChange == 60) {
      sinceChange = 0;
      barrier = !barrier;
      arena.build(barrier);
      ++changes;
    }
    const auto t0 = std::chrono::steady_clock::now();
    c.step();
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    slowest = std::max(slowest, us);
    if (changes > 0 && sinceChange < 10) afterChange += us, ++framesAfter;
  }
  state.counters["max_us"] = slowest;
  state.counters["after_change_us"] = framesAfter ? afterChange / framesAfter : 0;
}
BENCHMARK(BM_CrowdPressObstacleChanges)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
