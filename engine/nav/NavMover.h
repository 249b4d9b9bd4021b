#pragma once
#include "engine/math/Vec3.h"
#include "engine/nav/NavCrowdAgent.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavRoutes.h"
#include "engine/nav/NavSeparation.h"

namespace sw {

// Moves a crowd agent for one update. It keeps to its route as it enters new cells, speeds up
// towards its steering target and slows so as to stop where it should, is pushed apart from the
// agents it overlaps, and walks over walkable cells only, sliding along blocked sides. Its
// facing turns after its velocity at its angular speed.
class NavMover {
 public:
  NavMover(const NavGrid& grid, NavRoutes& routes) : grid_(grid), routes_(routes) {}

  void move(NavCrowdAgent& a, float dt, const NavSeparation::Push& push);

  // The facing of ground direction (x, z) in degrees about +y, 0 along +z, in [-180, 180]; 0 for
  // no direction.
  static float headingOf(float x, float z);

 private:
  // Re-aims or re-plans the route of an agent that has just entered `cell`.
  void keepToRoute(NavCrowdAgent& a, int cell);
  // The velocity the agent wants along its route, and how far it may step before the end.
  void steer(NavCrowdAgent& a, float& desX, float& desZ, float& stepLimit);
  // Walks p by delta over walkable cells, sliding along blocked sides, and gives the cell it ends
  // in; `cell` is the one it starts in.
  int constrainedMove(Vec3& p, Vec3 delta, Vec3& vel, int cell) const;

  const NavGrid& grid_;
  NavRoutes& routes_;
};

}  // namespace sw
