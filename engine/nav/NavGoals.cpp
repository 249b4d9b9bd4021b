#include "engine/nav/NavGoals.h"

#include <algorithm>

namespace sw {

using Mode = NavCrowdAgent::Mode;

void NavGoals::resolve(std::vector<NavCrowdAgent>& agents, const std::vector<int>& order) const {
  for (int id : order) {
    NavCrowdAgent& a = agents[id];
    if (!grid_.walkableAt(a.pos)) {
      Vec3 p;
      if (grid_.nearestWalkablePoint(a.pos, p)) a.pos = p;
    }
    if (!a.hasDest || !a.dirty) continue;
    Vec3 g;
    if (!grid_.nearestWalkablePoint(a.dest, g)) {
      a.mode = Mode::Unreachable;
      a.goalCell = -1;
      a.dirty = false;
      continue;
    }
    a.goalMoved = a.goalCell < 0 || !(g == a.goal) || a.mode == Mode::Idle || a.mode == Mode::Unreachable;
    a.goal = g;
    a.goalCell = grid_.cellAt(g);
  }
}

void NavGoals::sortNearlySorted(std::vector<std::pair<int, int>>& v) {
  // Insertion sort while it has little to do, the full sort once it would have much.
  size_t moves = 0;
  const size_t budget = 8 * v.size() + 64;
  for (size_t i = 1; i < v.size(); ++i) {
    const auto x = v[i];
    size_t j = i;
    for (; j > 0 && x < v[j - 1]; --j) {
      v[j] = v[j - 1];
      if (++moves > budget) {
        v[j - 1] = x;
        std::sort(v.begin(), v.end());
        return;
      }
    }
    v[j] = x;
  }
}

void NavGoals::assign(std::vector<NavCrowdAgent>& agents, const std::vector<int>& order, int shareThreshold) {
  ++listing_;
  // By goal cell, then by id. Agents are listed as the last update sorted them, then any others:
  // goal cells seldom change from one update to the next, so the list is nearly in order.
  lastByGoal_.swap(byGoal_);
  byGoal_.clear();
  auto list = [&](int id) {
    NavCrowdAgent& a = agents[id];
    if (!a.alive || a.listed == listing_) return;
    if (a.hasDest && a.goalCell >= 0 && (a.dirty || a.mode != Mode::Unreachable)) {
      a.listed = listing_;
      byGoal_.push_back({a.goalCell, id});
    }
  };
  for (const auto& e : lastByGoal_) list(e.second);
  for (int id : order) list(id);
  sortNearlySorted(byGoal_);
  for (size_t i = 0; i < byGoal_.size();) {
    size_t j = i;
    while (j < byGoal_.size() && byGoal_[j].first == byGoal_[i].first) ++j;
    const bool shared = static_cast<int>(j - i) >= shareThreshold;
    bool stopGap = false;
    const int slot = shared ? fields_.fieldFor(byGoal_[i].first, stopGap) : -1;
    for (size_t k = i; k < j; ++k) {
      NavCrowdAgent& a = agents[byGoal_[k].second];
      if (shared) {
        const uint32_t gen = fields_.generation(slot);
        const bool following = a.mode == Mode::Field || a.mode == Mode::Straight;
        if (a.slot != slot || a.slotGen != gen || !following) {
          a.slot = slot;
          a.slotGen = gen;
          a.stopGap = stopGap;
          a.path.clear();
          routes_.refreshFieldTarget(a);
        } else if (a.goalMoved && a.waypointIsGoal && !grid_.lineOfSight(a.pos, a.goal)) {
          // Same field: only agents heading straight for the goal care that it moved.
          routes_.refreshFieldTarget(a);
        } else if (a.goalMoved && a.waypointIsGoal) {
          a.waypoint = a.goal;
        }
      } else {
        if (a.slot >= 0) {
          a.slot = -1;
          a.mode = Mode::Idle;
          a.goalMoved = true;
        }
        if (a.goalMoved || a.dirty) routes_.planOwnPath(a, true);
      }
      a.goalMoved = false;
      a.dirty = false;
    }
    i = j;
  }
}

}  // namespace sw
