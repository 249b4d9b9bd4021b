#pragma once
#include <vector>

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavPathfinder.h"
#include "engine/scene/Subsystem.h"

namespace sw {

class NavAgent;

// The world's navigation: the walkable grid of the scene and the crowd of agents on it. Reached
// as world.system<Navigation>(). In its update hook (after routines and named calls) it moves
// every enabled agent by the frame's game time, in the order the agents were enabled, then
// places their objects; a paused world (time scale 0) stands still.
class Navigation : public Subsystem {
 public:
  explicit Navigation(World& w);
  ~Navigation() override;

  void update(float dt) override;
  void onSceneUnloaded() override;

  void buildGrid(const NavGeometry& geometry, const NavGrid::Settings& settings);
  // Builds the grid from the scene's NavSurface if it has not been built yet; false when there
  // is no walkable ground.
  bool ensureGrid();
  const NavGrid& grid() const { return grid_; }
  const NavCrowd& crowd() const { return crowd_; }

  // Queries for game code (aiming, spawning): the walkable point nearest `p`, and a route.
  bool nearestPoint(Vec3 p, Vec3& out);
  bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);

 private:
  friend class NavAgent;
  void add(NavAgent& a);
  void remove(NavAgent& a);
  void push(NavAgent& a);

  NavGrid grid_;
  NavCrowd crowd_;
  NavPathfinder pathfinder_;
  std::vector<NavAgent*> agents_;  // in the order they were enabled
};

}  // namespace sw
