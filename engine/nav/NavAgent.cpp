/*
 * Passes an agent's orders to the crowd held by the world's Navigation. While nav_ is set, calls
 * reach the crowd at once under id_; otherwise the agent's own fields keep the orders and the
 * queries answer from them. Destination and stop flag are stored in both cases.
 */
#include "engine/nav/NavAgent.h"

#include "engine/nav/Navigation.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(NavAgent, PhysicsBody) { NavAgent::describe(t); }

void NavAgent::describe(TypeBuilder<NavAgent>& t) {
  t.field("speed", &NavAgent::speed_).range(0, ranges::kSpeed);
  t.field("acceleration", &NavAgent::acceleration_).range(0, ranges::kSpeed);
  t.field("angularSpeed", &NavAgent::angularSpeed_).range(0, ranges::kSpeed);
  t.field("stoppingDistance", &NavAgent::stoppingDistance_).range(0, ranges::kExtent);
  t.field("radius", &NavAgent::radius_).range(0, ranges::kExtent);
  t.method("ResetPath", &NavAgent::resetPath);
  t.method("SetStopped", &NavAgent::setStopped);
  t.method("SetSpeed", &NavAgent::setSpeed);
}

// Objects can go without being disabled first (the world closing down).
NavAgent::~NavAgent() {
  if (nav_) nav_->remove(*this);
}

void NavAgent::onEnable() { world().system<Navigation>().add(*this); }

void NavAgent::onDisable() {
  if (nav_) nav_->remove(*this);
}

void NavAgent::setDestination(Vec3 d) {
  destination_ = d;
  hasDestination_ = true;
  if (nav_) nav_->crowd_.setDestination(id_, d);
}

void NavAgent::setStopped(bool s) {
  stopped_ = s;
  if (nav_) nav_->crowd_.setStopped(id_, s);
}

Vec3 NavAgent::velocity() const {
  // Without a crowd this is the velocity last stored by setVelocity, or zero if there was none.
  return nav_ ? nav_->crowd_.velocity(id_) : (velocitySet_ ? pendingVelocity_ : Vec3{});
}

void NavAgent::setVelocity(Vec3 v) {
  if (nav_) {
    nav_->crowd_.setVelocity(id_, v);
  } else {
    pendingVelocity_ = v;
    velocitySet_ = true;
  }
}

void NavAgent::resetPath() {
  // Clearing the flag alone already makes remainingDistance 0 and hasPath and pathPending false,
  // with or without a crowd.
  hasDestination_ = false;
  if (nav_) nav_->crowd_.resetPath(id_);
}

float NavAgent::remainingDistance() const {
  if (!hasDestination_) return 0;
  // Nobody can plan the route yet, so it counts as pending, in step with pathPending.
  if (!nav_) return std::numeric_limits<float>::infinity();
  return nav_->crowd_.remainingDistance(id_);
}

bool NavAgent::hasPath() const { return nav_ && hasDestination_ && nav_->crowd_.hasPath(id_); }

bool NavAgent::pathPending() const { return hasDestination_ && (!nav_ || nav_->crowd_.pathPending(id_)); }

}  // namespace sw
