/*
 * Moves an enemy that follows its target, stops within charge range, winds up and rushes at a
 * fixed point. Move chooses Approach or Charge by the charging flag; Charge fixes chargePos, aims
 * for chargeUpTime and then calls Rush each frame until EndRush clears the state and starts the
 * cooldown. ChargeUpTimer runs through both phases, so its excess over chargeUpTime is the time
 * spent rushing.
 */
#include "game/enemies/KnightMove.h"

#include "engine/anim/Animator.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavAgent.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Trail.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

namespace {
// The agent counts as arrived this close to the end of its route.
constexpr float kArrivedSlack = 0.05f;
// Moving slower than this share of its speed counts as standing still.
constexpr float kStallShare = 0.1f;
}  // namespace

void KnightMove::Move() {
  if (!canCharge) {
    chargeCooldownTimer -= world().deltaTime();
    if (chargeCooldownTimer < 0) canCharge = true;
  }
  if (charging)
    Charge();
  else
    Approach();
}

void KnightMove::Approach() {
  GameObject* target = targetDestination.get();
  if (!target) {
    StandStill();
    return;
  }
  Vec3 to = target->transform().position();
  float d = (to - transform().position()).magnitude();
  if (d > MyChargeRange) {
    SetTrail(false);
    if (navigationAgent) {
      navigationAgent->setStopped(false);
      navigationAgent->setDestination(to);
    }
  } else if (d < MyChargeRange && canCharge) {
    charging = true;
    StandStill();
  }
  // Otherwise, in range while cooling down: the agent goes on to the last destination it had.
}

void KnightMove::Charge() {
  if (!posFound) {
    GameObject* target = targetDestination.get();
    // Nothing to rush at: wait where it stands until there is.
    if (!target) {
      StandStill();
      return;
    }
    // Copied once per charge, so the knight keeps to this point even if the target moves away or
    // changes.
    chargePos = target->transform().position();
    posFound = true;
  }
  SetTrail(true);
  ChargeUpTimer += world().deltaTime();
  LookTowardChargePos();
  // Rush sets this back to false in the same frame, so aim stays on only during the wind-up.
  SetBool("aim", true);
  if (ChargeUpTimer >= chargeUpTime) Rush();
}

void KnightMove::Rush() {
  float dt = world().deltaTime();
  float c = (chargePos - transform().position()).magnitude();
  // Tested before lastPos_ is overwritten below, since the stall check measures the movement since
  // the last frame.
  bool over = c <= kRushEndDistance || RushCannotGoOn(dt);
  if (!rushing_) {
    rushing_ = true;
    rushStartDistance_ = c;
    stallTime_ = 0;
  }
  lastPos_ = transform().position();
  if (navigationAgent) {
    navigationAgent->setStopped(false);
    navigationAgent->setDestination(chargePos);
  }
  SetBool("charge", true);
  SetBool("aim", false);
  // Set every frame because the slow debuff, when it starts or ends, sets a speed based on
  // MyMoveSpeed; this puts the rush back on ChargeSpeed.
  SetEnemyMoveSpeed(Slowed(ChargeSpeed));
  if (over) EndRush();
}

// Read before this frame's destination is given: what the agent did since the last frame.
bool KnightMove::RushCannotGoOn(float dt) {
  if (!rushing_) return false;
  if (!navigationAgent) return true;
  if (!navigationAgent->pathPending() &&
      navigationAgent->remainingDistance() <= navigationAgent->stoppingDistance() + kArrivedSlack)
    return true;
  float moved = (transform().position() - lastPos_).magnitude();
  // At speed 10 and a frame of 0.02 s a full step is 0.2, so moving less than 0.02 counts as
  // stalled. One frame of real movement clears the total.
  if (dt > 0 && moved < kStallShare * navigationAgent->speed() * dt) {
    stallTime_ += dt;
    if (stallTime_ >= kStallSeconds) return true;
  } else if (dt > 0) {
    stallTime_ = 0;
  }
  // A rush begun 12 away at ChargeSpeed 6 gives 2 s; the factor and slack extend that limit. A
  // ChargeSpeed of zero leaves the slack alone.
  float straightRun = ChargeSpeed > 0 ? rushStartDistance_ / ChargeSpeed : 0;
  return ChargeUpTimer - chargeUpTime > kRushTimeFactor * straightRun + kRushTimeSlack;
}

void KnightMove::EndRush() {
  // Undoes the rush speed but keeps a running slow: MyMoveSpeed 6 with _slowAmount 2 gives 3.
  SetEnemyMoveSpeed(Slowed(MyMoveSpeed));
  SetBool("charge", false);
  posFound = false;
  charging = false;
  ChargeUpTimer = 0;
  canCharge = false;
  chargeCooldownTimer = chargeCooldown;
  rushing_ = false;
}

float KnightMove::Slowed(float speed) const {
  return _slowDebuff && _slowAmount > 0 ? speed / _slowAmount : speed;
}

void KnightMove::StandStill() {
  if (!navigationAgent) return;
  navigationAgent->setStopped(true);
  // Clearing the velocity removes the motion the agent still carries when it is stopped.
  navigationAgent->setVelocity({});
}

void KnightMove::SetTrail(bool on) {
  if (trail) trail->setEnabled(on);
}

void KnightMove::SetBool(const char* parameter, bool value) {
  if (anim) anim->setBool(parameter, value);
}

void KnightMove::LookTowardChargePos() {
  Vec3 to = chargePos - transform().position();
  to.y = 0;
  // Directly above or below the point no horizontal direction is left, so the rotation stays.
  if (to.sqrMagnitude() == 0.0f) return;
  Quat look = Quat::lookRotation(to);
  transform().setRotation(Quat::slerp(transform().rotation(), look, world().deltaTime() * LookTowardsSpeed));
}

SW_REGISTER(KnightMove, EnemyMove) {
  t.field("ChargeSpeed", &KnightMove::ChargeSpeed).range(0, ranges::kSpeed);
  t.field("MyChargeRange", &KnightMove::MyChargeRange).range(0, ranges::kExtent);
  t.field("chargeUpTime", &KnightMove::chargeUpTime).range(0, ranges::kDuration);
  t.field("chargeCooldown", &KnightMove::chargeCooldown).range(0, ranges::kDuration);
  t.field("trail", &KnightMove::trail);
  t.method("LookTowardChargePos", &KnightMove::LookTowardChargePos);
}

}  // namespace sw
