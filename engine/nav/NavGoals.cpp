/*
 * Turns requested destinations into routes in two passes. resolve snaps positions and dirty
 * destinations to walkable ground and notes whether the goal moved; assign then sorts agents by
 * goal cell and gives each group a shared field or separate paths. The dirty and goalMoved flags
 * carry news from the first pass to the second, so resolve has to run first.
 */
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
    // An idle or unreachable agent has no route to keep, so even an unchanged goal counts as
    // moved.
    a.goalMoved = a.goalCell < 0 || !(g == a.goal) || a.mode == Mode::Idle || a.mode == Mode::Unreachable;
    a.goal = g;
    a.goalCell = grid_.cellAt(g);
  }
}

void NavGoals::assign(std::vector<NavCrowdAgent>& agents, const std::vector<int>& order, int shareThreshold) {
  // By goal cell, then by id.
  byGoal_.clear();
  for (int id : order) {
    const NavCrowdAgent& a = agents[id];
    if (a.hasDest && a.goalCell >= 0 && (a.dirty || a.mode != Mode::Unreachable))
      byGoal_.push_back({a.goalCell, id});
  }
  std::sort(byGoal_.begin(), byGoal_.end());
  for (size_t i = 0; i < byGoal_.size();) {
    size_t j = i;
    while (j < byGoal_.size() && byGoal_[j].first == byGoal_[i].first) ++j;
    // With a threshold of 3, goal cells 7, 7, 7, 9 give i = 0, j = 3 and a shared field; the agent
    // bound for 9 plans alone.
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
          // The goal is still in sight, so shifting the waypoint is enough.
          a.waypoint = a.goal;
        }
      } else {
        // Leaving a field forces a new plan, even when the destination is unchanged and only the
        // group has shrunk.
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
