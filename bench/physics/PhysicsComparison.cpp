// The physics benchmarks' table: ours and Bullet side by side.
#include <cstdio>

#include "bench/RunTable.h"

namespace {

// The figures of both side by side, per step or query, ours at the game's cell size of 3 m.
void printComparison(const sw::bench::RunTable& t) {
  if (t.empty()) return;
  struct Row {
    const char* what;
    const char* ours;
    const char* theirs;
    const char* agree;  // a counter both report, to show they did the same work, if any
  } rows[] = {
      {"crowd trigger step, no bullets", "BM_CrowdTriggerStep/0", "BM_CrowdTriggerStep_Bullet/0",
       "events/step"},
      {"crowd trigger step, 200 bullets", "BM_CrowdTriggerStep/200", "BM_CrowdTriggerStep_Bullet/200",
       "events/step"},
      {"  against Bullet's broadphase alone", "BM_CrowdTriggerStep/200", "BM_CrowdBroadphase_Bullet/200",
       nullptr},
      {"overlap sphere, 2,000 colliders", "BM_OverlapSphere_Ours/3", "BM_OverlapSphere_Bullet",
       "found/query"},
      {"ray cast of 50 m, 2,000 colliders", "BM_Raycast_Ours/3", "BM_Raycast_Bullet", "hit rate"},
  };
  std::printf("\nPhysics, ours against Bullet (CPU time per step or query; medians of any repetitions)\n");
  std::printf("  %-36s %12s %12s %12s   %s\n", "workload", "ours us", "Bullet us", "Bullet/ours",
              "same work?");
  for (const Row& r : rows) {
    const auto *a = t.find(r.ours), *b = t.find(r.theirs);
    if (!a || !b) continue;
    std::printf("  %-36s %12.3f %12.3f %11.2fx", r.what, a->cpuSeconds * 1e6, b->cpuSeconds * 1e6,
                b->cpuSeconds / a->cpuSeconds);
    if (r.agree) std::printf("   %s %.4g against %.4g", r.agree, a->counter(r.agree), b->counter(r.agree));
    std::printf("\n");
  }
  if (const auto* a = t.find("BM_CrowdAgreement"))
    std::printf(
        "  crowd with 200 bullets, pairs in contact a step: %.1f found by both, %.1f by ours alone, %.1f by "
        "Bullet alone\n",
        a->counter("pairs both find/step"), a->counter("only ours/step"), a->counter("only Bullet/step"));
}

}  // namespace

int main(int argc, char** argv) { return sw::bench::runWithSummary(argc, argv, printComparison); }
