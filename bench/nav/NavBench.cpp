#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "bench/nav/BenchMap.h"
#include "bench/nav/DetourMap.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavField.h"
#include "engine/nav/NavPathfinder.h"

using namespace sw;

namespace {

BenchMap& benchMap() {
  static BenchMap m;
  return m;
}
DetourMap& detourMap() {
  static DetourMap d(benchMap());
  static bool said = false;
  if (!said) {
    said = true;
    std::printf("Detour navmesh: %d polygons, built in %.0f ms\n", d.polyCount(), d.buildMs());
  }
  return d;
}

struct Query {
  Vec3 a, b;
  dtPolyRef ra = 0, rb = 0;
  float pa[3], pb[3];
};

// Pairs of walkable points at least 50 m apart, all reachable for both navigators.
const std::vector<Query>& queries() {
  static std::vector<Query> qs = [] {
    BenchMap& m = benchMap();
    DetourMap& d = detourMap();
    std::vector<Query> out;
    NavPathfinder pf(m.grid);
    std::vector<Vec3> path;
    const float ext[3] = {1, 2, 1};
    while (out.size() < 256) {
      Query q;
      q.a = m.randomWalkable();
      q.b = m.randomWalkable();
      if (Vec3::distance(q.a, q.b) < 50 || !pf.findPath(q.a, q.b, path)) continue;
      const float a[3] = {q.a.x, 0, q.a.z}, b[3] = {q.b.x, 0, q.b.z};
      d.query()->findNearestPoly(a, ext, &d.filter(), &q.ra, q.pa);
      d.query()->findNearestPoly(b, ext, &d.filter(), &q.rb, q.pb);
      if (!q.ra || !q.rb) continue;
      out.push_back(q);
    }
    return out;
  }();
  return qs;
}

void BM_OurPathQuery(benchmark::State& state) {
  BenchMap& m = benchMap();
  auto& qs = queries();
  NavPathfinder pf(m.grid);
  std::vector<Vec3> path;
  size_t i = 0;
  double corners = 0, expanded = 0, length = 0;
  for (auto _ : state) {
    const Query& q = qs[i++ % qs.size()];
    bool ok = pf.findPath(q.a, q.b, path);
    benchmark::DoNotOptimize(ok);
    corners += path.size();
    expanded += pf.lastExpanded();
    for (size_t k = 1; k < path.size(); ++k) length += Vec3::distance(path[k - 1], path[k]);
  }
  state.counters["corners"] = corners / state.iterations();
  state.counters["metres"] = length / state.iterations();
  state.counters["expanded"] = expanded / state.iterations();
}
BENCHMARK(BM_OurPathQuery);

void BM_DetourPathQuery(benchmark::State& state) {
  DetourMap& d = detourMap();
  auto& qs = queries();
  std::vector<dtPolyRef> polys(4096);
  std::vector<float> straight(256 * 3);
  std::vector<unsigned char> flags(256);
  std::vector<dtPolyRef> refs(256);
  size_t i = 0;
  double corners = 0, polyCount = 0, length = 0;
  for (auto _ : state) {
    const Query& q = qs[i++ % qs.size()];
    int np = 0, ns = 0;
    d.query()->findPath(q.ra, q.rb, q.pa, q.pb, &d.filter(), polys.data(), &np, 4096);
    float end[3] = {q.pb[0], q.pb[1], q.pb[2]};
    if (np > 0 && polys[np - 1] != q.rb) d.query()->closestPointOnPoly(polys[np - 1], q.pb, end, nullptr);
    d.query()->findStraightPath(q.pa, end, polys.data(), np, straight.data(), flags.data(), refs.data(), &ns,
                                256);
    benchmark::DoNotOptimize(ns);
    corners += ns;
    polyCount += np;
    for (int k = 1; k < ns; ++k)
      length += std::hypot(straight[k * 3] - straight[k * 3 - 3], straight[k * 3 + 2] - straight[k * 3 - 1]);
  }
  state.counters["corners"] = corners / state.iterations();
  state.counters["metres"] = length / state.iterations();
  state.counters["polys"] = polyCount / state.iterations();
}
BENCHMARK(BM_DetourPathQuery);

void BM_OurGridBuild(benchmark::State& state) {
  BenchMap& m = benchMap();
  NavGrid g;
  NavPathfinder pf(g);
  for (auto _ : state) {
    g.build(m.geometry, m.grid.settings());
    pf.prepare();  // the jump tables are part of getting a level ready
    benchmark::DoNotOptimize(g.walkData());
  }
}
BENCHMARK(BM_OurGridBuild)->Unit(benchmark::kMillisecond);

void BM_OurFieldBuild(benchmark::State& state) {
  BenchMap& m = benchMap();
  NavField f;
  int k = 0;
  for (auto _ : state) {
    f.build(m.grid, m.grid.cellAt(queries()[k++ % queries().size()].b));
    benchmark::DoNotOptimize(f.cost(f.root()));
  }
}
BENCHMARK(BM_OurFieldBuild);

// Slow frames matter as much as the mean: the 99th percentile and the slowest frame.
void frameSpread(benchmark::State& state, std::vector<double>& times) {
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  state.counters["p99_us"] = times[times.size() * 99 / 100];
  state.counters["max_us"] = times.back();
}

// The wave scene both crowds play: nine in ten agents chase one of five moving targets (a hero
// and towers on the move), the rest go for points of their own that drift every frame. Agents
// that get within 1.5 m of their target respawn at a random point, as enemies die and come back.
struct Scene {
  static constexpr int kShared = 5;
  std::mt19937 rng{777};
  std::vector<Vec3> sharedCenter;
  std::vector<Vec3> own;
  std::vector<Vec3> spawns;
  size_t nextSpawn = 0;
  int frame = 0;
  explicit Scene(int agents) {
    BenchMap& m = benchMap();
    for (int k = 0; k < kShared; ++k) sharedCenter.push_back(m.randomWalkable());
    for (int i = 0; i < agents; ++i) own.push_back(m.randomWalkable());
    for (int i = 0; i < 4096; ++i) spawns.push_back(m.randomWalkable());
  }
  Vec3 spawn() { return spawns[nextSpawn++ % spawns.size()]; }
  // Targets move at about 5 m/s round circles of 8 m.
  Vec3 target(int agent) const {
    if (agent % 10 == 0) return own[agent];
    int k = agent % kShared;
    float t = frame / 60.0f * (5.0f / 8.0f) + k;
    return sharedCenter[k] + Vec3{8 * std::cos(t), 0, 8 * std::sin(t)};
  }
  void advance() {
    ++frame;
    std::uniform_real_distribution<float> j(-0.05f, 0.05f);
    for (auto& p : own) p = p + Vec3{j(rng), 0, j(rng)};
  }
};

void BM_OurCrowdFrame(benchmark::State& state) {
  BenchMap& m = benchMap();
  const int n = static_cast<int>(state.range(0));
  Scene scene(n);
  NavCrowd crowd(m.grid);
  for (int i = 0; i < n; ++i) crowd.addAgent(scene.spawn());
  int arrivals = 0;
  auto frame = [&] {
    scene.advance();
    for (int i = 0; i < n; ++i) {
      Vec3 t = scene.target(i);
      Vec3 p = crowd.position(i);
      if (std::hypot(p.x - t.x, p.z - t.z) < 1.5f) crowd.warp(i, scene.spawn()), ++arrivals;
      crowd.setDestination(i, t);
    }
    crowd.update(1.0f / 60);
  };
  for (int f = 0; f < 120; ++f) frame();
  const int fields0 = crowd.fieldBuildsTotal(), paths0 = crowd.pathSearchesTotal();
  arrivals = 0;
  std::vector<double> times;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    frame();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["arrivals/frame"] = double(arrivals) / state.iterations();
  frameSpread(state, times);
  state.counters["fieldBuilds/frame"] = double(crowd.fieldBuildsTotal() - fields0) / state.iterations();
  state.counters["searches/frame"] = double(crowd.pathSearchesTotal() - paths0) / state.iterations();
}
BENCHMARK(BM_OurCrowdFrame)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_DetourCrowdFrame(benchmark::State& state) {
  DetourMap& d = detourMap();
  const int n = static_cast<int>(state.range(0));
  Scene scene(n);
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(n, 0.6f, d.mesh());
  dtCrowdAgentParams ap{};
  ap.radius = 0.5f;
  ap.height = 2.0f;
  ap.maxAcceleration = 8.0f;
  ap.maxSpeed = 3.5f;
  ap.collisionQueryRange = ap.radius * 12;
  ap.pathOptimizationRange = ap.radius * 30;
  ap.separationWeight = 2;
  ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                   DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  ap.obstacleAvoidanceType = 3;
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) {
    Vec3 s = scene.spawn();
    const float p[3] = {s.x, 0, s.z};
    idx[i] = crowd->addAgent(p, &ap);
  }
  const float ext[3] = {2, 2, 2};
  int arrivals = 0;
  double updateUs = 0;  // dtCrowd::update alone, without the target look-ups
  auto frame = [&] {
    scene.advance();
    for (int i = 0; i < n; ++i) {
      Vec3 t = scene.target(i);
      const float* p = crowd->getAgent(idx[i])->npos;
      if (std::hypot(p[0] - t.x, p[2] - t.z) < 1.5f) {
        ++arrivals;
        crowd->removeAgent(idx[i]);
        Vec3 s = scene.spawn();
        const float sp[3] = {s.x, 0, s.z};
        idx[i] = crowd->addAgent(sp, &ap);
      }
      const float tp[3] = {t.x, 0, t.z};
      dtPolyRef ref = 0;
      float np[3];
      crowd->getNavMeshQuery()->findNearestPoly(tp, ext, crowd->getFilter(0), &ref, np);
      if (ref) crowd->requestMoveTarget(idx[i], ref, np);
    }
    auto u0 = std::chrono::steady_clock::now();
    crowd->update(1.0f / 60, nullptr);
    updateUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - u0).count();
  };
  for (int f = 0; f < 120; ++f) frame();
  arrivals = 0;
  updateUs = 0;
  std::vector<double> times;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    frame();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["arrivals/frame"] = double(arrivals) / state.iterations();
  frameSpread(state, times);
  state.counters["update_us"] = updateUs / state.iterations();
  dtFreeCrowd(crowd);
}
BENCHMARK(BM_DetourCrowdFrame)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
