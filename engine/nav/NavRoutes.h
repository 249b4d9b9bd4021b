#pragma once
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/nav/NavCrowdAgent.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavPathfinder.h"
#include "engine/nav/NavSharedFields.h"

namespace sw {

// The routes of crowd agents: straight at the goal when it is in sight, down a shared field
// aiming at the farthest of its next cells in sight, or along a string-pulled path of their own.
class NavRoutes {
 public:
  NavRoutes(const NavGrid& grid, const NavSharedFields& fields)
      : grid_(grid), fields_(fields), pathfinder_(grid) {}

  // Works out the path search's tables for the ground as it now is.
  void prepare() { pathfinder_.prepare(); }
  // A path of the agent's own to its goal; with reaim, a path whose last leg can simply be
  // turned to the goal is kept.
  void planOwnPath(NavCrowdAgent& a, bool reaim);
  // Where an agent on a field aims from where it stands.
  void refreshFieldTarget(NavCrowdAgent& a);
  // Where the agent heads now; finalLeg when that is the end of the route.
  Vec3 steeringTarget(const NavCrowdAgent& a, bool& finalLeg) const;
  // Distance left along the route.
  float remaining(const NavCrowdAgent& a) const;
  // The same, infinite while pending or unreachable and 0 without a destination.
  float remainingDistance(const NavCrowdAgent& a) const;
  // Appends the route's corners after the agent.
  void addCorners(const NavCrowdAgent& a, std::vector<Vec3>& out) const;

  int searchesTotal() const { return searches_; }

 private:
  const NavGrid& grid_;
  const NavSharedFields& fields_;
  NavPathfinder pathfinder_;
  std::vector<int> lookahead_;
  int searches_ = 0;
};

}  // namespace sw
