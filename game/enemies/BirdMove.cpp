#include "game/enemies/BirdMove.h"

#include <cmath>

#include "engine/math/Quat.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"

namespace sw {

namespace {
float groundDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

void BirdMove::onEnable() {
  EnemyMove::onEnable();
  // Only these two: a bird put away mid-charge resumes that charge when it comes back.
  hoverToPlayer = true;
  fleeTimer = fleeForX;
}

void BirdMove::Move() {
  GameObject* target = targetDestination.get();
  // Nothing to fly at: it holds still where it is.
  if (!target) return;
  targetDistance_ = (target->transform().position() - transform().position()).magnitude();
  if (hoverToPlayer) HoverTowardsPlayerState();
  if (canCharge) GetChargeTarget();
  if (charge) ChargeState();
  if (fleeing) FleeState();
}

void BirdMove::HoverTowardsPlayerState() {
  GameObject* target = targetDestination.get();
  if (!target) return;
  LookTowardsTarget(target->transform().position());
  MoveForward(Slowed(MyMoveSpeed));
  if (targetDistance_ < MyChargeRange) {
    hoverToPlayer = false;
    canCharge = true;
  }
}

void BirdMove::GetChargeTarget() {
  if (!posFound) {
    GameObject* target = targetDestination.get();
    if (!target) return;
    SetTrail(true);
    Vec3 t = target->transform().position(), b = transform().position();
    chargePos = {t.x + ChargeMultipler * (t.x - b.x), t.y + ChargeMultipler * (t.y - b.y) + kChargeRaise,
                 t.z + ChargeMultipler * (t.z - b.z)};
    posFound = true;
  }
  LookTowardsTarget(chargePos);
  chargeUptimer += world().deltaTime();
  if (chargeUptimer >= chargeUpTime) {
    charge = true;
    posFound = false;
    canCharge = false;
    chargeTime_ = 0;
    float run = (chargePos - transform().position()).magnitude();
    chargeTimeLimit_ = kChargeTimeFactor * (ChargeSpeed > 0 ? run / ChargeSpeed : 0) + kChargeTimeSlack;
  }
}

void BirdMove::ChargeState() {
  // Where it stood before this frame's move, which the test near the point measures from.
  Vec3 before = transform().position();
  LookTowardsTarget(chargePos);
  MoveForward(Slowed(ChargeSpeed));
  chargeTime_ += world().deltaTime();
  if (ChargeIsOver(before)) {
    chargeUptimer = 0;
    charge = false;
    fleeing = true;
  }
}

bool BirdMove::ChargeIsOver(Vec3 b) const {
  if ((chargePos - b).magnitude() <= kChargeEndDistance) return true;
  // A point too high or too low to come within reach of counts as met right under or over it.
  bool outOfReach = std::abs(chargePos.y - b.y) > kChargeEndDistance;
  if (outOfReach && groundDistance(chargePos, b) <= kChargeEndDistance) return true;
  return chargeTime_ > chargeTimeLimit_;
}

void BirdMove::FleeState() {
  GameObject* target = targetDestination.get();
  if (!target) return;
  fleeTimer -= world().deltaTime();
  SetTrail(false);
  Vec3 b = transform().position(), t = target->transform().position();
  LookTowardsTarget({b.x + fleeMultipler * (b.x - t.x), b.y, b.z + fleeMultipler * (b.z - t.z)});
  // Flying away is never slowed.
  MoveForward(MyMoveSpeed);
  if (fleeTimer <= 0) {
    fleeing = false;
    hoverToPlayer = true;
    fleeTimer = fleeForX;
  }
}

void BirdMove::LookTowardsTarget(Vec3 targetPos) {
  Vec3 to = targetPos - transform().position();
  to.y = 0;
  // Right above or below the point there is no way to face; keep the current one.
  if (to.sqrMagnitude() == 0.0f) return;
  Quat look = Quat::lookRotation(to);
  transform().setRotation(Quat::slerp(transform().rotation(), look, world().deltaTime() * LookTowardsSpeed));
}

void BirdMove::MoveForward(float moveSpeed) {
  transform().translateWorld(transform().forward() * (moveSpeed * world().deltaTime()));
}

float BirdMove::Slowed(float speed) const {
  return _slowDebuff && _slowAmount > 0 ? speed / _slowAmount : speed;
}

void BirdMove::SetTrail(bool on) {
  if (trail) trail->setActive(on);
}

SW_REGISTER(BirdMove, EnemyMove) {
  t.field("ChargeSpeed", &BirdMove::ChargeSpeed).range(0, 100);
  t.field("MyChargeRange", &BirdMove::MyChargeRange).range(0, 100);
  t.field("chargeUpTime", &BirdMove::chargeUpTime).range(0, 60);
  t.field("ChargeMultipler", &BirdMove::ChargeMultipler).range(-10, 10);
  t.field("fleeForX", &BirdMove::fleeForX).range(0, 60);
  t.field("fleeMultipler", &BirdMove::fleeMultipler).range(-10, 10);
  t.field("trail", &BirdMove::trail);
  t.method("MoveForward", &BirdMove::MoveForward);
  t.method("HoverTowardsPlayerState", &BirdMove::HoverTowardsPlayerState);
  t.method("GetChargeTarget", &BirdMove::GetChargeTarget);
  t.method("ChargeState", &BirdMove::ChargeState);
  t.method("FleeState", &BirdMove::FleeState);
}

}  // namespace sw
