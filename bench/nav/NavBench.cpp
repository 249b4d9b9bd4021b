// Navigation against Detour on one level (BenchMap): path queries and their lengths on the same
// pairs, building the ground, and crowds (CrowdFrameBench.cpp); a table of both side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include "bench/RunTable.h"
#include "bench/nav/BenchQueries.h"
#include "engine/nav/NavField.h"

using namespace sw;

namespace {

void BM_OurPathQuery(benchmark::State& state) {
  // Fetched before the loop, so that building the level, the mesh and the pairs stays out of the
  // measured time.
  auto& qs = queries();
  OurPath path;
  size_t i = 0;
  double corners = 0, expanded = 0, length = 0;
  for (auto _ : state) {
    // The index wraps, so query 256 is the first pair again. The counters below are means per
    // search, whatever number of iterations the library picks.
    length += path.find(qs[i++ % qs.size()]);
    corners += path.corners.size();
    expanded += path.pf.lastExpanded();
  }
  state.counters["corners"] = corners / state.iterations();
  state.counters["metres"] = length / state.iterations();
  state.counters["expanded"] = expanded / state.iterations();
}
BENCHMARK(BM_OurPathQuery);

void BM_DetourPathQuery(benchmark::State& state) {
  auto& qs = queries();
  DetourPath path;
  size_t i = 0;
  double corners = 0, polyCount = 0, length = 0;
  for (auto _ : state) {
    length += path.find(qs[i++ % qs.size()]);
    corners += path.cornerCount;
    // Polygons in the corridor, a measure of the route's size on the mesh; it is not a count of
    // nodes searched, as "expanded" is for our own search.
    polyCount += path.polyCount;
  }
  state.counters["corners"] = corners / state.iterations();
  state.counters["metres"] = length / state.iterations();
  state.counters["polys"] = polyCount / state.iterations();
}
BENCHMARK(BM_DetourPathQuery);

// Both on every query once: how long the paths are. A grid path and a mesh path between the same
// points differ a little either way; a large ratio would point at a fault in one of them.
void BM_PathLengths(benchmark::State& state) {
  OurPath ours;
  DetourPath detour;
  double sumOurs = 0, sumDetour = 0, sumRatio = 0, lo = 1e9, hi = 0, oursShorter = 0, detourShorter = 0;
  for (auto _ : state) {
    // Every total starts over with each pass, so the figures describe one pass and are divided by
    // the number of queries, not by iterations.
    sumOurs = sumDetour = sumRatio = hi = oursShorter = detourShorter = 0;
    lo = 1e9;
    for (const Query& q : queries()) {
      const double a = ours.find(q), b = detour.find(q);
      sumOurs += a;
      sumDetour += b;
      // A Detour length of 0 gives a ratio of 0 instead of a division by zero, and it would show
      // up as the lowest ratio.
      const double r = b > 0 ? a / b : 0;
      sumRatio += r;
      lo = std::min(lo, r);
      hi = std::max(hi, r);
      // A comparison adds 1 or 0. Paths within 1 cm of each other count for neither side: 70.005 m
      // against 70 m is a tie.
      oursShorter += a < b - 0.01;
      detourShorter += b < a - 0.01;
    }
  }
  const double n = static_cast<double>(queries().size());
  state.counters["ours m"] = sumOurs / n;
  state.counters["Detour m"] = sumDetour / n;
  state.counters["ours/Detour"] = sumRatio / n;
  state.counters["lowest ratio"] = lo;
  state.counters["highest ratio"] = hi;
  state.counters["ours shorter"] = oursShorter;
  state.counters["Detour shorter"] = detourShorter;
}
BENCHMARK(BM_PathLengths)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OurGridBuild(benchmark::State& state) {
  BenchMap& m = benchMap();
  NavGrid g;
  NavPathfinder pf(g);
  for (auto _ : state) {
    // Uses the level's own geometry and settings, so the grid timed here is built from the same
    // input as the one the path queries run on.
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
    // Each pass roots the field at the goal of the next query, so the mean covers goals spread
    // over the level and not one lucky spot.
    f.build(m.grid, m.grid.cellAt(queries()[k++ % queries().size()].b));
    benchmark::DoNotOptimize(f.cost(f.root()));
  }
}
BENCHMARK(BM_OurFieldBuild);

// Prints the two navigators side by side from the finished runs, looking each up by its full
// benchmark name. Arguments are part of that name: in "BM_DetourCrowdFrame/500/1" the 1 is the
// mode that asks again only on a move. Renaming a benchmark or changing its arguments therefore
// means changing the rows here, or they drop out without a message.
void printComparison(const bench::RunTable& t) {
  if (t.empty()) return;
  struct Row {
    const char* what;
    const char* ours;
    const char* theirs;
  } rows[] = {
      {"path query, 256 pairs >= 50 m apart", "BM_OurPathQuery", "BM_DetourPathQuery"},
      {"crowd frame, 200 agents", "BM_OurCrowdFrame/200", "BM_DetourCrowdFrame/200/1"},
      {"crowd frame, 500 agents", "BM_OurCrowdFrame/500", "BM_DetourCrowdFrame/500/1"},
      {"  Detour asked every frame, 200", "BM_OurCrowdFrame/200", "BM_DetourCrowdFrame/200/0"},
      {"  Detour asked every frame, 500", "BM_OurCrowdFrame/500", "BM_DetourCrowdFrame/500/0"},
  };
  std::printf(
      "\nNavigation, ours against Detour (CPU time per query or frame; medians of any repetitions)\n");
  std::printf("  %-36s %12s %12s %12s\n", "workload", "ours us", "Detour us", "Detour/ours");
  for (const Row& r : rows) {
    const auto *a = t.find(r.ours), *b = t.find(r.theirs);
    // A row needs both runs; one left out, by a benchmark filter for instance, skips just this
    // row.
    if (!a || !b) continue;
    // The last column is Detour's time over ours, so above 1 ours is faster: 50 us against 100 us
    // prints 2.00x. It is one narrower than its heading to leave room for the x.
    std::printf("  %-36s %12.2f %12.2f %11.2fx\n", r.what, a->cpuSeconds * 1e6, b->cpuSeconds * 1e6,
                b->cpuSeconds / a->cpuSeconds);
  }
  // The counter names here and below must match the strings the benchmarks store them under.
  if (const auto* r = t.find("BM_DetourCrowdFrame/500/1"))
    std::printf("  (Detour replanning on a move, 500 agents: %.1f plans and %.1f re-aimed ends a frame)\n",
                r->counter("plans/frame"), r->counter("reaims/frame"));
  if (const auto* p = t.find("BM_PathLengths"))
    std::printf(
        "  path lengths on the same 256 queries: ours %.2f m, Detour %.2f m on average; ours/Detour %.3f "
        "(%.3f to %.3f); ours shorter on %.0f, Detour on %.0f\n",
        p->counter("ours m"), p->counter("Detour m"), p->counter("ours/Detour"), p->counter("lowest ratio"),
        p->counter("highest ratio"), p->counter("ours shorter"), p->counter("Detour shorter"));
}

}  // namespace

// The crowd benchmarks register themselves from their own source file, so that file has to be
// linked in for the crowd rows to appear.
int main(int argc, char** argv) { return bench::runWithSummary(argc, argv, printComparison); }
