#include "engine/nav/NavMover.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/math/Quat.h"

namespace sw {

namespace {

using Mode = NavCrowdAgent::Mode;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kSeparationGain = 2.0f;
constexpr float kStuckSeconds = 1.0f;
constexpr float kGhostSeconds = 1.5f;

float flatDistanceSq(Vec3 a, Vec3 b) {
  float dx = b.x - a.x, dz = b.z - a.z;
  return dx * dx + dz * dz;
}

// Into [-180, 180). Headings are almost always in range or one turn out, and those are exact.
float wrapDegrees(float d) {
  if (d >= -180.0f && d < 180.0f) return d;
  if (d >= 180.0f && d < 540.0f) return d - 360.0f;
  if (d >= -540.0f && d < -180.0f) return d + 360.0f;
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

}  // namespace

float NavMover::headingOf(float x, float z) { return std::atan2(x, z) * kRad2Deg; }

void NavMover::keepToRoute(NavCrowdAgent& a, int cell) {
  if (a.mode == Mode::Straight) {
    if (!grid_.lineOfSight(a.pos, a.goal)) routes_.refreshFieldTarget(a);
  } else if (a.mode == Mode::Field) {
    // Look again every few cells walked: often enough to cut corners and to notice the goal
    // coming into sight, rarely enough to stay cheap.
    const int span = std::max(std::abs(grid_.cellX(cell) - grid_.cellX(a.refreshCell)),
                              std::abs(grid_.cellZ(cell) - grid_.cellZ(a.refreshCell)));
    if (a.refreshCell < 0 || span >= 3) routes_.refreshFieldTarget(a);
  } else if (a.next < a.path.size()) {
    // Skip a corner once the one after it shows; re-plan when pushed out of sight of the next.
    if (a.next + 1 < a.path.size() && grid_.lineOfSight(a.pos, a.path[a.next + 1]))
      ++a.next;
    else if (!grid_.lineOfSight(a.pos, a.path[a.next]))
      routes_.planOwnPath(a, false);
  }
}

void NavMover::steer(NavCrowdAgent& a, float& desX, float& desZ, float& stepLimit) {
  const NavCrowdAgent::Params& pr = a.params;
  const float reach = grid_.cellSize() * 0.25f;
  if (a.mode == Mode::Path)
    while (a.next + 1 < a.path.size() && flatDistanceSq(a.pos, a.path[a.next]) < reach * reach) ++a.next;
  if (a.mode == Mode::Field && !a.waypointIsGoal &&
      flatDistanceSq(a.pos, a.waypoint) < grid_.cellSize() * grid_.cellSize())
    routes_.refreshFieldTarget(a);
  bool finalLeg = false;
  const Vec3 target = routes_.steeringTarget(a, finalLeg);
  const float dx = target.x - a.pos.x, dz = target.z - a.pos.z;
  const float toTarget = std::sqrt(dx * dx + dz * dz);
  const float rem = routes_.remaining(a);
  const float stopAt = std::max(pr.stoppingDistance, 1e-3f);
  if (rem > stopAt) {
    // Slows so as to stop where it should at its acceleration; full speed until then.
    const float brake = 2.0f * pr.acceleration * (rem - stopAt);
    const float sp = brake >= pr.speed * pr.speed ? pr.speed : std::min(pr.speed, std::sqrt(brake));
    if (toTarget > 1e-5f) {
      const float k = sp / toTarget;
      desX = dx * k;
      desZ = dz * k;
    }
    if (finalLeg) stepLimit = rem - (pr.stoppingDistance > 0 ? pr.stoppingDistance : 0);
  }
}

void NavMover::move(NavCrowdAgent& a, float dt, const NavSeparation::Push& push) {
  const NavCrowdAgent::Params& pr = a.params;
  const int cell = grid_.cellAt(a.pos);
  if (a.routed() && cell != a.lastCell) keepToRoute(a, cell);
  a.lastCell = cell;

  // Only x and z move: velocities and steps stay on the ground plane.
  float desX = 0, desZ = 0;
  float stepLimit = kInf;
  const bool moving = a.routed() && !a.stopped;
  if (moving) steer(a, desX, desZ, stepLimit);
  float overlapX = 0, overlapZ = 0;
  bool crossTraffic = false;  // pressed by an agent going somewhere else
  if (!a.stopped && a.ghostTime <= 0) {
    crossTraffic = push.crossTraffic;
    overlapX = push.overlapX;
    overlapZ = push.overlapZ;
    if (push.pushX * push.pushX + push.pushZ * push.pushZ > 0) {
      const float g = pr.speed * kSeparationGain;
      desX += push.pushX * g;
      desZ += push.pushZ * g;
      stepLimit = kInf;
      const float m2 = desX * desX + desZ * desZ;
      if (m2 > pr.speed * pr.speed) {
        const float k = pr.speed / std::sqrt(m2);
        desX *= k;
        desZ *= k;
      }
    }
  }
  {
    // Towards the desired velocity by at most a frame's acceleration.
    const float maxDelta = pr.acceleration * dt;
    const float ex = desX - a.vel.x, ez = desZ - a.vel.z;
    const float e2 = ex * ex + ez * ez;
    if (e2 <= maxDelta * maxDelta || e2 == 0.0f) {
      a.vel = {desX, 0, desZ};
    } else {
      const float k = maxDelta / std::sqrt(e2);
      a.vel = {a.vel.x + ex * k, 0, a.vel.z + ez * k};
    }
  }
  Vec3 step = a.vel * dt;
  if (stepLimit < kInf) {
    const float len2 = step.x * step.x + step.z * step.z;
    if (len2 > stepLimit * stepLimit) step = step * (std::max(stepLimit, 0.0f) / std::sqrt(len2));
  }
  // Besides steering apart, half of each overlap is undone directly (the other agent undoes
  // its half), at most a frame's walk, so crowds at a shared goal do not pile up.
  const float ol2 = overlapX * overlapX + overlapZ * overlapZ, olMax = pr.speed * dt;
  if (ol2 > olMax * olMax) {
    const float k = olMax / std::sqrt(ol2);
    overlapX *= k;
    overlapZ *= k;
  }
  step.x += overlapX;
  step.z += overlapZ;
  const Vec3 before = a.pos;
  const int endCell = constrainedMove(a.pos, step, a.vel, cell);
  a.pos.y = grid_.heightOf(endCell);

  // Two files meeting head-on in a passage one agent wide never get past each other by pushing:
  // an agent pressed by others going elsewhere that has wanted to walk but barely moved for a
  // while stops keeping apart for a moment and slips through. A crowd round its own goal never
  // does this, so it does not pile up.
  const float wantFast = 0.25f * pr.speed, barely = 0.1f * pr.speed * dt;
  if (a.ghostTime > 0) {
    a.ghostTime -= dt;
  } else if (moving && crossTraffic && (wantFast < 0 || desX * desX + desZ * desZ > wantFast * wantFast) &&
             barely > 0 && flatDistanceSq(before, a.pos) < barely * barely) {
    a.stuckTime += dt;
    if (a.stuckTime > kStuckSeconds) {
      a.ghostTime = kGhostSeconds;
      a.stuckTime = 0;
    }
  } else {
    a.stuckTime = 0;
  }

  if (a.vel.x * a.vel.x + a.vel.z * a.vel.z > 1e-4f) {
    const float want = headingOf(a.vel.x, a.vel.z);
    const float diff = wrapDegrees(want - a.yaw);
    const float turn = pr.angularSpeed * dt;
    a.yaw = wrapDegrees(a.yaw + std::clamp(diff, -turn, turn));
  }
}

int NavMover::constrainedMove(Vec3& p, Vec3 delta, Vec3& vel, int cell) const {
  const float len2 = delta.x * delta.x + delta.z * delta.z;
  if (len2 <= 0) return cell;
  // Short of half a cell a move is one step, as a frame's walk nearly always is.
  const float stepMax = grid_.cellSize() * 0.45f;
  int steps = 1;
  float sx = delta.x, sz = delta.z;
  if (len2 > stepMax * stepMax) {
    steps = std::max(1, static_cast<int>(std::ceil(std::sqrt(len2) / stepMax)));
    sx = delta.x / steps;
    sz = delta.z / steps;
  }
  for (int i = 0; i < steps; ++i) {
    int c = grid_.walkableCell(p.x + sx, p.z + sz);
    if (c >= 0) {
      p.x += sx;
      p.z += sz;
    } else if (sx != 0 && (c = grid_.walkableCell(p.x + sx, p.z)) >= 0) {
      // Slide along the blocked side.
      p.x += sx;
      vel.z = 0;
    } else if (sz != 0 && (c = grid_.walkableCell(p.x, p.z + sz)) >= 0) {
      p.z += sz;
      vel.x = 0;
    } else {
      vel = {};
      break;
    }
    cell = c;
  }
  return cell;
}

}  // namespace sw
