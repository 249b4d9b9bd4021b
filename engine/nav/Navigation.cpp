/*
 * Keeps the crowd simulation and the agents' objects in step. Each update copies the agents'
 * settings and any outside moves into the crowd, advances it, then writes positions and headings
 * back to the transforms. The grid is built on demand, by the first query or update that finds it
 * missing.
 */
#include "engine/nav/Navigation.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quat.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/World.h"

namespace sw {

Navigation::Navigation(World& w) : Subsystem(w), crowd_(grid_), pathfinder_(grid_) {}

Navigation::~Navigation() {
  // Agents still registered may outlive this object, so their links to it are cut.
  for (auto* a : agents_) {
    a->nav_ = nullptr;
    a->id_ = -1;
  }
}

void Navigation::buildGrid(const NavGeometry& geometry, const NavGrid::Settings& settings) {
  grid_.build(geometry, settings);
  pathfinder_.prepare();
}

bool Navigation::ensureGrid() {
  if (!grid_.built())
    if (auto* s = world().findFirst<NavSurface>(); s && !s->built()) s->rebuild();
  return grid_.built();
}

void Navigation::onSceneUnloaded() { grid_.clear(); }

bool Navigation::nearestPoint(Vec3 p, Vec3& out) {
  return ensureGrid() && grid_.nearestWalkablePoint(p, out);
}

bool Navigation::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
  corners.clear();
  return ensureGrid() && pathfinder_.findPath(from, to, corners);
}

void Navigation::push(NavAgent& a) {
  NavCrowd::Params& p = crowd_.params(a.id_);
  p.speed = std::max(0.0f, a.speed_);
  p.acceleration = std::max(0.0f, a.acceleration_);
  p.angularSpeed = std::max(0.0f, a.angularSpeed_);
  p.stoppingDistance = std::max(0.0f, a.stoppingDistance_);
  p.radius = std::max(0.0f, a.radius_);
}

void Navigation::add(NavAgent& a) {
  a.nav_ = this;
  // The id comes first: push() and the crowd calls below address the agent by it.
  a.id_ = crowd_.addAgent(a.transform().position());
  const Vec3 f = a.transform().forward();
  crowd_.setYaw(a.id_, std::atan2(f.x, f.z) * kRad2Deg);
  push(a);
  crowd_.setStopped(a.id_, a.stopped_);
  if (a.hasDestination_) crowd_.setDestination(a.id_, a.destination_);
  // A velocity set beforehand is handed over once; clearing the flag keeps it from being applied
  // again when the agent is next added.
  if (a.velocitySet_) crowd_.setVelocity(a.id_, a.pendingVelocity_);
  a.velocitySet_ = false;
  a.placed_ = a.transform().position();
  a.placedValid_ = true;
  agents_.push_back(&a);
}

void Navigation::remove(NavAgent& a) {
  if (a.id_ >= 0) crowd_.removeAgent(a.id_);
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
  a.nav_ = nullptr;
  a.id_ = -1;
  a.placedValid_ = false;
}

void Navigation::update(float dt) {
  if (agents_.empty()) return;
  ensureGrid();
  for (NavAgent* a : agents_) {
    push(*a);
    // Moved by game code since we last placed it: pick it up from there.
    const Vec3 p = a->transform().position();
    // The limit is squared, so a shift of up to 0.0001 counts as rounding and not as a move.
    if (!a->placedValid_ || (p - a->placed_).sqrMagnitude() > 1e-8f) crowd_.warp(a->id_, p);
  }
  crowd_.update(dt);
  for (NavAgent* a : agents_) {
    Transform& t = a->transform();
    const Vec3 p = crowd_.position(a->id_);
    t.setPosition(p);
    // Read back instead of storing p, because the next update compares against what the transform
    // reports.
    a->placed_ = t.position();
    a->placedValid_ = true;
    // Below a speed of 0.001 the object keeps its rotation, so a standing agent can be turned by
    // other code.
    if (dt > 0 && crowd_.velocity(a->id_).sqrMagnitude() > 1e-6f)
      t.setRotation(Quat::angleAxis(crowd_.yaw(a->id_), Vec3::up()));
  }
}

}  // namespace sw
