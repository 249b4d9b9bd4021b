#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vec3.h"

namespace sw {

// One agent of a NavCrowd: where it is asked to go, the route it follows there and how it moves.
struct NavCrowdAgent {
  struct Params {
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
  };
  // How a destination is being followed.
  enum class Mode { Idle, Straight, Field, Path, Unreachable };

  // On its way to a destination it can reach.
  bool routed() const {
    return hasDest && (mode == Mode::Straight || mode == Mode::Field || mode == Mode::Path);
  }

  Params params;
  bool alive = true;
  Vec3 pos, vel;
  float yaw = 0;
  bool stopped = false;
  int lastCell = -1;                   // where it stood when it last moved
  float stuckTime = 0, ghostTime = 0;  // seconds

  // The destination as given, and the walkable point and cell it was put on.
  Vec3 dest, goal;
  int goalCell = -1;
  bool hasDest = false;
  bool dirty = false;  // planned at the next update
  bool goalMoved = false;
  Mode mode = Mode::Idle;

  // Following a shared field.
  int slot = -1;
  uint32_t slotGen = 0;
  bool stopGap = false;  // the field stands in for the goal's own, still being built
  Vec3 waypoint;
  int waypointCell = -1;
  bool waypointIsGoal = false;
  int refreshCell = -1;  // where the waypoint was last chosen

  // Own path.
  std::vector<Vec3> path;
  size_t next = 0;
};

}  // namespace sw
