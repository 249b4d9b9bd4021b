#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/nav/NavBuckets.h"
#include "engine/nav/NavField.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavPathfinder.h"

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
  struct Params {
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
  };
  // How a destination is being followed.
  enum class Mode { Idle, Straight, Field, Path, Unreachable };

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
  static float headingOf(float x, float z);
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
  bool hasPath(int id) const;
  Mode mode(int id) const { return agents_[id].mode; }
  // Distance left along the route; infinite while pending or unreachable, 0 without a destination.
  float remainingDistance(int id) const;
  // The route's corners from the agent on (for drawing and tests).
  void corners(int id, std::vector<Vec3>& out) const;

  // Advances every agent by dt seconds of game time; dt <= 0 changes nothing.
  void update(float dt);

  // Destinations shared by at least this many agents use a field.
  void setShareThreshold(int n) { shareThreshold_ = n < 1 ? 1 : n; }
  int fieldBuildsTotal() const { return fieldBuilds_; }
  int pathSearchesTotal() const { return pathSearches_; }

 private:
  struct Agent {
    Params params;
    Vec3 pos;
    int goalCell = -1;
    Mode mode = Mode::Idle;
    bool alive = true, hasDest = false, dirty = false, stopped = false, goalMoved = false;
    // Field following.
    bool stopGap = false;
    bool waypointIsGoal = false;
    int slot = -1;
    uint32_t slotGen = 0;
    uint64_t listed = 0;  // the update that last listed it by goal

    Vec3 vel;
    float yaw = 0;
    Vec3 dest, goal;
    int lastCell = -1;
    float stuckTime = 0, ghostTime = 0;  // seconds
    Vec3 waypoint;
    int waypointCell = -1;
    int refreshCell = -1;  // where the waypoint was last chosen
    // Own path.
    std::vector<Vec3> path;
    size_t next = 0;
  };
  struct FieldSlot {
    NavField field;
    Vec3 rootCentre;
    uint32_t gen = 0;
    uint64_t lastUsed = 0;
  };
  // What keeping apart gives an agent this update, summed over every agent it overlaps.
  struct Separation {
    float pushX = 0, pushZ = 0;        // away from each, weighted by how deep the overlap is
    float overlapX = 0, overlapZ = 0;  // half of each overlap, to be undone directly
    bool crossTraffic = false;         // one of them is going somewhere else
  };

  void resolveGoals();
  void assignFields();
  static void sortNearlySorted(std::vector<std::pair<int, int>>& v);
  // The field agents going to goalCell follow this update; stopGap when it is a finished field
  // for somewhere near standing in while the goal's own is built.
  int fieldFor(int goalCell, bool& stopGap);
  void planOwnPath(Agent& a, bool reaim);
  void refreshFieldTarget(Agent& a);
  Vec3 steeringTarget(const Agent& a, bool& finalLeg) const;
  // Distance left along the route, given how far the agent is from its steering target.
  float remaining(const Agent& a, Vec3 target, float toTarget) const;
  void keepApart();
  void moveAgent(int id, float dt, const Separation& sep);
  // Walks p by delta over walkable cells, sliding along blocked sides, and gives the cell it ends
  // in; `cell` is the one it starts in.
  int constrainedMove(Vec3& p, Vec3 delta, Vec3& vel, int cell) const;

  const NavGrid& grid_;
  NavPathfinder pathfinder_;
  std::vector<Agent> agents_;
  std::vector<int> order_;  // live agents in insertion order
  std::vector<int> freeIds_;
  std::vector<std::unique_ptr<FieldSlot>> slots_;
  std::vector<int> slotRoots_;  // each slot's field root, to look through without visiting the slots
  // Where the agents stood when the update began and what keeping apart reads of each, one array
  // a field, in bucket order (place), so that the walk over close pairs reads along them.
  NavBuckets buckets_;
  std::vector<float> standX_, standZ_, standRadius_;  // in order_, to sort
  std::vector<int> standGoal_, standKey_;
  std::vector<float> placeX_, placeZ_, placeRadius_;
  std::vector<int> placeId_;
  std::vector<int> placeGoal_;          // the goal cell
  std::vector<int> placeKey_;           // the goal cell, or kNoGoal without a destination
  std::vector<int> placeOf_;            // place of each agent in order_
  std::vector<Separation> separation_;  // by place
  std::vector<int> hits_;               // the overlapping candidates of the agent being worked out
  std::vector<std::pair<int, int>> byGoal_, lastByGoal_;
  std::vector<int> lookahead_;
  size_t budgetLeft_ = 0;
  uint64_t tick_ = 0;
  uint32_t gridVersion_ = 0;
  int shareThreshold_ = 3;
  int fieldBuilds_ = 0;
  int pathSearches_ = 0;
};

}  // namespace sw
