// Frames of a crowded level (see CrowdedLevel.h), run headless at 1/60 s a frame: a fixed warm-up,
// then a fixed number of measured frames, so that a figure does not depend on how long the run
// is. Two cases, each at 300 and 2,000 enemies: the crowd that stays (nobody dies) and the real
// game. Its own flags: --frames=N measured frames (default 600), --warmup=N frames before them
// (default 480, longer than a dropped reward lives), --enemies=A,B (default 300,2000).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/FrameOptions.h"
#include "bench/PeakMemory.h"
#include "bench/RunTable.h"
#include "bench/game/CrowdedLevel.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

const char* caseName(CrowdedLevel::Crowd c) {
  return c == CrowdedLevel::Crowd::Stays ? "crowd_stays" : "real_game";
}

std::string benchName(CrowdedLevel::Crowd c, int enemies) {
  return std::string("BM_CrowdedLevelFrame/") + caseName(c) + "/" + std::to_string(enemies);
}

void levelFrames(benchmark::State& state, CrowdedLevel::Crowd crowd, int enemies, int warmup) {
  bench::restartPeakMemory();
  CrowdedLevel level(enemies, crowd);
  for (int i = 0; i < warmup; ++i) level.step();
  const long spawned = level.spawned();
  double alive = 0, numbers = 0;
  for (auto _ : state) {
    level.step();
    alive += level.enemiesAlive();
    numbers += level.floatingNumbers();
  }
  // A stopped level (a fallen hero, a choice on screen) does next to nothing a frame.
  if (level.world().timeScale() == 0) state.SkipWithError("the level stopped while measured");
  const double frames = static_cast<double>(state.iterations());
  state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["alive"] = alive / frames;
  state.counters["spawns_per_s"] = double(level.spawned() - spawned) / frames / CrowdedLevel::kFrame;
  state.counters["numbers"] = numbers / frames;
  state.counters["objects"] = static_cast<double>(level.world().objects().size());
  state.counters["towers"] = level.towers();
  state.counters["bullets"] = level.bulletsInFlight();
  state.counters["peak_MiB"] = bench::peakMemoryMiB();
}

void printSummary(const bench::RunTable& table, const bench::FrameOptions& o) {
  if (!table.find("BM_CrowdedLevelFrame")) return;
  std::printf(
      "\nCrowded level: %d frames of 1/60 s after %d of warm-up (CPU time; medians of any repetitions)\n",
      o.frames, o.warmup);
  std::printf("  %-12s %8s %7s %8s %10s %9s %9s %9s %9s\n", "case", "enemies", "towers", "bullets",
              "frames/s", "ms/frame", "spawns/s", "numbers", "peak MiB");
  for (auto crowd : {CrowdedLevel::Crowd::Stays, CrowdedLevel::Crowd::Real})
    for (int n : o.enemies) {
      const auto* r = table.find(benchName(crowd, n));
      if (!r) continue;
      std::printf("  %-12s %8.0f %7.0f %8.0f %10.1f %9.3f %9.1f %9.0f %9.0f\n", caseName(crowd),
                  r->counter("alive"), r->counter("towers"), r->counter("bullets"),
                  r->counter("frames_per_s"), r->cpuSeconds * 1e3, r->counter("spawns_per_s"),
                  r->counter("numbers"), r->counter("peak_MiB"));
    }
  std::printf(
      "  (enemies: mean alive while measured; spawns/s in the real game: the deaths the top-up replaced)\n");
}

}  // namespace

int main(int argc, char** argv) {
  const bench::FrameOptions o = bench::takeFrameOptions(argc, argv, {});
  for (auto crowd : {CrowdedLevel::Crowd::Stays, CrowdedLevel::Crowd::Real})
    for (int n : o.enemies)
      benchmark::RegisterBenchmark(benchName(crowd, n).c_str(), levelFrames, crowd, n, o.warmup)
          ->Iterations(o.frames)
          ->Unit(benchmark::kMillisecond);
  return bench::runWithSummary(argc, argv, [&](const bench::RunTable& t) { printSummary(t, o); });
}
