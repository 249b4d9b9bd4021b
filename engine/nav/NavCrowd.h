#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/nav/NavCrowdAgent.h"
#include "engine/nav/NavGoals.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavMover.h"
#include "engine/nav/NavRoutes.h"
#include "engine/nav/NavSeparation.h"
#include "engine/nav/NavSharedFields.h"

namespace sw {

// Moves agents over a NavGrid towards their destinations. Agents whose destinations share a cell
// with enough others follow one shared NavField; the rest get their own string-pulled path. Every
// agent walks straight once it sees its destination, and its facing turns after its velocity at
// its angular speed.
//
// One update, in this order: destinations are put on the walkable ground; agents are grouped by
// destination cell, groups taken in cell order and agents within them by id; each group is given its field
// (fields are built a bounded number of cells per update); then every agent is moved, in the order they were
// added, pushed apart from the others as they stood when the update began. Nothing depends on hashing or on
// the wall clock, so the same calls give the same motion.
class NavCrowd {
 public:
  using Params = NavCrowdAgent::Params;
  using Mode = NavCrowdAgent::Mode;

  explicit NavCrowd(const NavGrid& grid);
  ~NavCrowd();

  // The id of a removed agent may be given to a later one.
  int addAgent(Vec3 position, const Params& params);
  int addAgent(Vec3 position) { return addAgent(position, Params{}); }
  void removeAgent(int id);
  bool valid(int id) const { return id >= 0 && id < static_cast<int>(agents_.size()) && agents_[id].alive; }
  int agentCount() const { return static_cast<int>(order_.size()); }

  Params& params(int id) { return agents_[id].params; }
  const Params& params(int id) const { return agents_[id].params; }
  Vec3 position(int id) const { return agents_[id].pos; }
  // Places the agent at once (on the nearest walkable point) and drops its current route.
  void warp(int id, Vec3 p);
  // Facing in degrees about +y, 0 along +z.
  float yaw(int id) const { return agents_[id].yaw; }
  // The facing of ground direction (x, z) in the same measure, in [-180, 180]; 0 for no direction.
  static float headingOf(float x, float z) { return NavMover::headingOf(x, z); }
  void setYaw(int id, float degrees) { agents_[id].yaw = degrees; }

  void setDestination(int id, Vec3 d);
  Vec3 destination(int id) const { return agents_[id].dest; }
  bool hasDestination(int id) const { return agents_[id].hasDest; }
  bool isStopped(int id) const { return agents_[id].stopped; }
  void setStopped(int id, bool s) { agents_[id].stopped = s; }
  Vec3 velocity(int id) const { return agents_[id].vel; }
  // Takes effect at once: a zero velocity halts the agent where it stands.
  void setVelocity(int id, Vec3 v) { agents_[id].vel = {v.x, 0, v.z}; }
  void resetPath(int id);
  // Planned at the next update.
  bool pathPending(int id) const { return agents_[id].hasDest && agents_[id].dirty; }
  bool hasPath(int id) const { return agents_[id].routed() && !agents_[id].dirty; }
  Mode mode(int id) const { return agents_[id].mode; }
  // Distance left along the route; infinite while pending or unreachable, 0 without a destination.
  float remainingDistance(int id) const { return routes_.remainingDistance(agents_[id]); }
  // The route's corners from the agent on (for drawing and tests).
  void corners(int id, std::vector<Vec3>& out) const;

  // Advances every agent by dt seconds of game time; dt <= 0 changes nothing.
  void update(float dt);

  // Destinations shared by at least this many agents use a field.
  void setShareThreshold(int n) { shareThreshold_ = n < 1 ? 1 : n; }
  int fieldBuildsTotal() const { return fields_.buildsTotal(); }
  int pathSearchesTotal() const { return routes_.searchesTotal(); }

 private:
  const NavGrid& grid_;
  NavSharedFields fields_;
  NavRoutes routes_;
  NavGoals goals_;
  NavSeparation separation_;
  NavMover mover_;
  std::vector<NavCrowdAgent> agents_;
  std::vector<int> order_;  // live agents in insertion order
  std::vector<int> freeIds_;
  uint32_t gridVersion_ = 0;
  int shareThreshold_ = 3;
};

}  // namespace sw
