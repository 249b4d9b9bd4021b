#include "engine/nav/NavSeparation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sw {

namespace {
// Stands for the goal of an agent without a destination: no goal cell is ever this.
constexpr int kNoGoal = std::numeric_limits<int>::min();
}  // namespace

void NavSeparation::compute(const std::vector<NavCrowdAgent>& agents, const std::vector<int>& order) {
  const int n = static_cast<int>(order.size());
  standX_.resize(n);
  standZ_.resize(n);
  standRadius_.resize(n);
  standGoal_.resize(n);
  standKey_.resize(n);
  float maxRadius = 0;
  for (int k = 0; k < n; ++k) {
    const NavCrowdAgent& a = agents[order[k]];
    standX_[k] = a.pos.x;
    standZ_[k] = a.pos.z;
    standRadius_[k] = a.params.radius;
    standGoal_[k] = a.goalCell;
    standKey_[k] = a.hasDest ? a.goalCell : kNoGoal;
    maxRadius = std::max(maxRadius, a.params.radius);
  }
  push_.assign(n, Push{});
  placeOf_.resize(n);
  if (!(maxRadius > 0)) {  // discs of no size never overlap
    for (int k = 0; k < n; ++k) placeOf_[k] = k;
    return;
  }
  // Buckets a little wider than the widest pair of discs: any two that overlap share a bucket or
  // sit in neighbouring ones, whatever the rounding.
  buckets_.build(standX_.data(), standZ_.data(), n, 2.0f * maxRadius * 1.01f + 1e-3f);
  placeX_.resize(n);
  placeZ_.resize(n);
  placeRadius_.resize(n);
  placeId_.resize(n);
  placeGoal_.resize(n);
  placeKey_.resize(n);
  for (int i = 0; i < n; ++i) {
    const int k = buckets_.order()[i];
    placeOf_[k] = i;
    placeX_[i] = standX_[k];
    placeZ_[i] = standZ_[k];
    placeRadius_[i] = standRadius_[k];
    placeId_[i] = order[k];
    placeGoal_[i] = standGoal_[k];
    placeKey_[i] = standKey_[k];
  }
  const float *px = placeX_.data(), *pz = placeZ_.data(), *pr = placeRadius_.data();
  const int *goal = placeGoal_.data(), *key = placeKey_.data(), *ids = placeId_.data();
  Push* out = push_.data();
  hits_.resize(n);
  int* hits = hits_.data();
  buckets_.forEachNearRun([&](int i, int begin, int end, int begin2, int end2) {
    const float xi = px[i], zi = pz[i], ri = pr[i];
    // Candidates are as often apart as overlapping: the overlapping ones are picked out first
    // without a branch on each, then worked out.
    int m = 0;
    auto pick = [&](int b, int e) {
      for (int j = b; j < e; ++j) {
        const float dx = xi - px[j], dz = zi - pz[j], minSep = ri + pr[j];
        hits[m] = j;
        m += dx * dx + dz * dz < minSep * minSep;
      }
    };
    pick(begin, end);
    pick(begin2, end2);
    if (m == 0) return;
    const int goalI = goal[i], keyI = key[i];
    Push mine;
    for (int t = 0; t < m; ++t) {
      const int j = hits[t];
      float dx = xi - px[j], dz = zi - pz[j];
      const float minSep = ri + pr[j];
      const float d = std::sqrt(dx * dx + dz * dz);
      Push& theirs = out[j];
      // Pressed by one going somewhere else (a goal cell never equals kNoGoal).
      mine.crossTraffic |= key[j] != goalI;
      theirs.crossTraffic |= keyI != goal[j];
      if (d < 1e-4f) {
        // Same spot: split along a direction fixed by the pair, opposite for each side.
        const int a = ids[i], b = ids[j];
        const float ang = 2.39996f * static_cast<float>(std::min(a, b) * 7 + std::max(a, b));
        const float s = a < b ? 1.0f : -1.0f;
        dx = std::cos(ang) * s;
        dz = std::sin(ang) * s;
      } else {
        const float inv = 1.0f / d;
        dx *= inv;
        dz *= inv;
      }
      const float w = (minSep - d) / minSep, h = (minSep - d) * 0.5f;
      mine.pushX += dx * w;
      mine.pushZ += dz * w;
      mine.overlapX += dx * h;
      mine.overlapZ += dz * h;
      theirs.pushX -= dx * w;
      theirs.pushZ -= dz * w;
      theirs.overlapX -= dx * h;
      theirs.overlapZ -= dz * h;
    }
    Push& o = out[i];
    o.pushX += mine.pushX;
    o.pushZ += mine.pushZ;
    o.overlapX += mine.overlapX;
    o.overlapZ += mine.overlapZ;
    o.crossTraffic |= mine.crossTraffic;
  });
}

}  // namespace sw
