// Crowds of 200 and 500 agents on the benchmark level, ours and Detour's, playing the same wave.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "bench/nav/BenchQueries.h"
#include "engine/nav/NavCrowd.h"

using namespace sw;

namespace {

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

// Re-aims the end of the agent's corridor at a target that moved, as our crowd re-aims a route's
// last leg; false when the corridor cannot reach it that way and a new plan is needed.
bool reaim(dtCrowd& crowd, int idx, const float* to, dtNavMeshQuery* query) {
  dtCrowdAgent* ag = crowd.getEditableAgent(idx);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getPathCount() == 0) return false;
  if (!ag->corridor.moveTargetPosition(to, query, crowd.getFilter(0))) return false;
  if (dtVdist2DSqr(ag->corridor.getTarget(), to) > 0.01f) return false;
  dtVcopy(ag->targetPos, ag->corridor.getTarget());
  ag->targetRef = ag->corridor.getLastPoly();
  return true;
}

// The second argument: 1 asks the crowd again only when an agent's target moved and no plan is on
// its way, re-aiming the corridor where it can (as ours does); 0 asks for every agent every frame.
void BM_DetourCrowdFrame(benchmark::State& state) {
  DetourMap& d = detourMap();
  const int n = static_cast<int>(state.range(0));
  const bool onMove = state.range(1) != 0;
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
  std::vector<Vec3> asked(n);
  std::vector<char> hasAsked(n, 0);
  for (int i = 0; i < n; ++i) {
    Vec3 s = scene.spawn();
    const float p[3] = {s.x, 0, s.z};
    idx[i] = crowd->addAgent(p, &ap);
  }
  const float ext[3] = {2, 2, 2};
  int arrivals = 0;
  long plans = 0, reaims = 0;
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
        hasAsked[i] = 0;
      }
      if (onMove && hasAsked[i] && asked[i] == t) continue;
      // A plan on its way is left to come: asking again would start it over.
      const unsigned char state = crowd->getAgent(idx[i])->targetState;
      if (onMove && hasAsked[i] && state != DT_CROWDAGENT_TARGET_VALID &&
          state != DT_CROWDAGENT_TARGET_FAILED)
        continue;
      const float tp[3] = {t.x, 0, t.z};
      dtPolyRef ref = 0;
      float np[3];
      crowd->getNavMeshQuery()->findNearestPoly(tp, ext, crowd->getFilter(0), &ref, np);
      if (!ref) continue;
      asked[i] = t;
      hasAsked[i] = 1;
      if (onMove && reaim(*crowd, idx[i], np, d.query())) {
        ++reaims;
      } else {
        crowd->requestMoveTarget(idx[i], ref, np);
        ++plans;
      }
    }
    auto u0 = std::chrono::steady_clock::now();
    crowd->update(1.0f / 60, nullptr);
    updateUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - u0).count();
  };
  for (int f = 0; f < 120; ++f) frame();
  arrivals = 0;
  plans = reaims = 0;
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
  state.counters["plans/frame"] = double(plans) / state.iterations();
  state.counters["reaims/frame"] = double(reaims) / state.iterations();
  dtFreeCrowd(crowd);
}
BENCHMARK(BM_DetourCrowdFrame)->ArgsProduct({{200, 500}, {1, 0}})->Unit(benchmark::kMicrosecond);

}  // namespace
