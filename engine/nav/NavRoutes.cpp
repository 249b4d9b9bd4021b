#include "engine/nav/NavRoutes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sw {

namespace {

using Mode = NavCrowdAgent::Mode;

// Steps a field agent looks down its field for a visible cell to aim at.
constexpr int kLookahead = 16;

float flatDistance(Vec3 a, Vec3 b) {
  float dx = b.x - a.x, dz = b.z - a.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void NavRoutes::planOwnPath(NavCrowdAgent& a, bool reaim) {
  if (reaim && a.mode == Mode::Path && a.path.size() >= 2 && a.next < a.path.size()) {
    Vec3 from = a.next + 1 < a.path.size() ? a.path[a.path.size() - 2] : a.pos;
    if (grid_.lineOfSight(from, a.goal)) {
      a.path.back() = a.goal;
      return;
    }
  }
  ++searches_;
  if (!pathfinder_.findPathToWalkable(a.pos, a.goal, a.path)) {
    a.mode = Mode::Unreachable;
    return;
  }
  a.mode = Mode::Path;
  a.next = 1;
}

void NavRoutes::refreshFieldTarget(NavCrowdAgent& a) {
  auto aimAtGoal = [&](Mode mode) {
    a.mode = mode;
    a.waypoint = a.goal;
    a.waypointCell = -1;
    a.waypointIsGoal = true;
  };
  a.waypointIsGoal = false;
  a.refreshCell = grid_.cellAt(a.pos);
  if (grid_.lineOfSight(a.pos, a.goal)) return aimAtGoal(Mode::Straight);
  const NavField& f = fields_.field(a.slot);
  const int cell = grid_.cellAt(a.pos);
  if (!f.reached(cell)) {
    // Off a finished field of the goal's own area the goal cannot be reached; off a part-built
    // one or a stand-in for somewhere else, it may yet be.
    if (f.complete() && !a.stopGap) {
      a.mode = Mode::Unreachable;
      return;
    }
    // The field has not got this far yet: make for the goal until it has.
    return aimAtGoal(Mode::Field);
  }
  a.mode = Mode::Field;
  lookahead_.clear();
  for (int c = f.next(cell); c >= 0 && static_cast<int>(lookahead_.size()) < kLookahead; c = f.next(c))
    lookahead_.push_back(c);
  // At the root without sight of the goal: head for it and let the ground steer.
  if (lookahead_.empty()) return aimAtGoal(Mode::Field);
  int pick = lookahead_[0];
  for (int j = static_cast<int>(lookahead_.size()) - 1; j > 0; --j)
    if (grid_.lineOfSight(a.pos, grid_.cellCenter(lookahead_[j]))) {
      pick = lookahead_[j];
      break;
    }
  a.waypointCell = pick;
  a.waypoint = grid_.cellCenter(pick);
}

Vec3 NavRoutes::steeringTarget(const NavCrowdAgent& a, bool& finalLeg) const {
  finalLeg = true;
  if (a.mode == Mode::Path) {
    finalLeg = a.next + 1 >= a.path.size();
    return a.path[std::min(a.next, a.path.size() - 1)];
  }
  if (a.mode == Mode::Field) {
    finalLeg = a.waypointIsGoal;
    return a.waypoint;
  }
  return a.goal;
}

float NavRoutes::remaining(const NavCrowdAgent& a) const {
  switch (a.mode) {
    case Mode::Straight:
      return flatDistance(a.pos, a.goal);
    case Mode::Path: {
      if (a.next >= a.path.size()) return 0;
      float d = flatDistance(a.pos, a.path[a.next]);
      for (size_t i = a.next; i + 1 < a.path.size(); ++i) d += flatDistance(a.path[i], a.path[i + 1]);
      return d;
    }
    case Mode::Field:
      if (a.waypointIsGoal || a.waypointCell < 0) return flatDistance(a.pos, a.goal);
      return flatDistance(a.pos, a.waypoint) + fields_.field(a.slot).metres(a.waypointCell) +
             flatDistance(fields_.rootCentre(a.slot), a.goal);
    default:
      return 0;
  }
}

float NavRoutes::remainingDistance(const NavCrowdAgent& a) const {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  if (!a.hasDest) return 0;
  if (a.dirty) return kInf;
  return a.mode == Mode::Unreachable ? kInf : remaining(a);
}

void NavRoutes::addCorners(const NavCrowdAgent& a, std::vector<Vec3>& out) const {
  if (a.mode == Mode::Straight) {
    out.push_back(a.goal);
  } else if (a.mode == Mode::Path) {
    for (size_t i = a.next; i < a.path.size(); ++i) out.push_back(a.path[i]);
  } else if (!a.waypointIsGoal && a.waypointCell >= 0) {
    const NavField& f = fields_.field(a.slot);
    std::vector<Vec3> chain{a.waypoint};
    for (int c = f.next(a.waypointCell); c >= 0; c = f.next(c)) chain.push_back(grid_.cellCenter(c));
    chain.push_back(a.goal);
    std::vector<Vec3> pulled;
    NavPathfinder::stringPull(grid_, chain, pulled);
    out.insert(out.end(), pulled.begin(), pulled.end());
  } else {
    out.push_back(a.goal);
  }
}

}  // namespace sw
