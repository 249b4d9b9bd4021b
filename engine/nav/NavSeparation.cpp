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
  float maxRadius = 0;
  for (int k = 0; k < n; ++k) {
    const NavCrowdAgent& a = agents[order[k]];
    standX_[k] = a.pos.x;
    standZ_[k] = a.pos.z;
    maxRadius = std::max(maxRadius, a.params.radius);
  }
  push_.assign(n, Push{});
  if (!(maxRadius > 0)) return;  // discs of no size never overlap
  // Buckets a little wider than the widest pair of discs: any two that overlap share a bucket or
  // sit in neighbouring ones, whatever the rounding.
  buckets_.build(standX_.data(), standZ_.data(), n, 2.0f * maxRadius * 1.01f + 1e-3f);
  discs_.resize(n);
  for (int i = 0; i < n; ++i) {
    const int k = buckets_.order()[i];
    const NavCrowdAgent& a = agents[order[k]];
    const int key = a.hasDest ? a.goalCell : kNoGoal;
    discs_[i] = {a.pos.x, a.pos.z, a.params.radius, a.goalCell, key, order[k], k};
  }
  buckets_.forEachNearRun([&](int i, int begin, int end, int begin2, int end2) {
    const Disc& me = discs_[i];
    Push mine;
    auto meet = [&](int j) {
      const Disc& other = discs_[j];
      float dx = me.x - other.x, dz = me.z - other.z;
      const float minSep = me.radius + other.radius;
      if (!(dx * dx + dz * dz < minSep * minSep)) return;
      const float d = std::sqrt(dx * dx + dz * dz);
      Push& theirs = push_[other.k];
      // Pressed by one going somewhere else (a goal cell never equals kNoGoal).
      mine.crossTraffic |= other.key != me.goal;
      theirs.crossTraffic |= me.key != other.goal;
      if (d < 1e-4f) {
        // Same spot: split along a direction fixed by the pair, opposite for each side.
        const int a = me.id, b = other.id;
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
    };
    for (int j = begin; j < end; ++j) meet(j);
    for (int j = begin2; j < end2; ++j) meet(j);
    Push& o = push_[me.k];
    o.pushX += mine.pushX;
    o.pushZ += mine.pushZ;
    o.overlapX += mine.overlapX;
    o.overlapZ += mine.overlapZ;
    o.crossTraffic |= mine.crossTraffic;
  });
}

}  // namespace sw
