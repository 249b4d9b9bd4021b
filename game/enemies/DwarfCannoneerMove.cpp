/*
 * Cycles the cannoneer through following, aiming and wandering. Follow steers towards the target
 * until it is nearer than MyAttackRange. Aim then stops the agent, hands DwarfCannoneerShoot its
 * permission and target position, and waits for shotBullet. Wander heads for one random point for
 * a set time before following resumes. The states are plain flags, and each step clears its own
 * when it sets the next.
 */
#include "game/enemies/DwarfCannoneerMove.h"

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/enemies/DwarfCannoneerShoot.h"

namespace sw {

void DwarfCannoneerMove::onCreate() {
  EnemyMove::onCreate();
  dwarfCannoneerShoot = getComponent<DwarfCannoneerShoot>();
}

void DwarfCannoneerMove::onEnable() {
  EnemyMove::onEnable();
  followTargetState = true;
  wanderCounter = 0;
}

// The three blocks run one after the other, so a state entered in one acts in the next.
void DwarfCannoneerMove::Move() {
  GameObject* target = targetDestination.get();
  // Without a target nothing is ever in range; the cannoneer keeps its last destination.
  float d = target ? Vec3::distance(transform().position(), target->transform().position())
                   : std::numeric_limits<float>::infinity();
  // Aim runs last, so the wander it starts begins on the next frame, while a wander that ends can
  // lead to following and aiming in this one.
  if (wanderState) Wander();
  if (followTargetState) Follow(target, d);
  if (shootState) Aim(target);
}

void DwarfCannoneerMove::Wander() {
  wanderCounter += world().deltaTime();
  if (navigationAgent) navigationAgent->setStopped(false);
  // One point serves the whole wander. With a range of 5 and the cannoneer at x 10, the point's x
  // lies between 5 and 15.
  if (!posFound) {
    Vec3 me = transform().position();
    Random& r = world().random();
    float x = r.range(me.x - randomXZWanderRangeMinMax, me.x + randomXZWanderRangeMinMax);
    float z = r.range(me.z - randomXZWanderRangeMinMax, me.z + randomXZWanderRangeMinMax);
    wanderPos = {x, me.y, z};
    posFound = true;
  }
  if (navigationAgent) navigationAgent->setDestination(wanderPos);
  // Time alone ends the wander, whether or not the point was reached.
  if (wanderCounter >= wanderTime) {
    posFound = false;
    wanderCounter = 0;
    followTargetState = true;
    wanderState = false;
  }
}

void DwarfCannoneerMove::Follow(GameObject* target, float d) {
  if (navigationAgent) navigationAgent->setStopped(false);
  // Within myFollowRange the destination is not refreshed: with a range of 10 and the target 8
  // away, the agent keeps the one it had.
  if (target && d > myFollowRange && navigationAgent) navigationAgent->setDestination(target->transform().position());
  if (d < MyAttackRange) {
    shootState = true;
    followTargetState = false;
  }
}

void DwarfCannoneerMove::Aim(GameObject* target) {
  if (navigationAgent) {
    // This drops the old destination; Wander sets a new one after the shot.
    navigationAgent->resetPath();
    navigationAgent->setVelocity({});
    navigationAgent->setStopped(true);
  }
  SetAnimBool("aim", true);
  DwarfCannoneerShoot* gun = dwarfCannoneerShoot;
  if (!gun) return;
  gun->CanShoot = true;
  if (target) gun->shootPos = target->transform().position();
  LookTowards();
  if (gun->shotBullet) {
    gun->CanShoot = false;
    SetAnimBool("aim", false);
    invoke("SetAnimAimBoolFalse", 1);
    shootState = false;
    wanderState = true;
    // Cleared here because a flag left set would end the next aim on its first frame.
    gun->shotBullet = false;
  }
}

void DwarfCannoneerMove::SetAnimAimBoolFalse() { SetAnimBool("shoot", false); }

void DwarfCannoneerMove::LookTowardsShootPoint() { LookTowards(); }

void DwarfCannoneerMove::SetAnimBool(const char* parameter, bool value) {
  if (anim) anim->setBool(parameter, value);
}

SW_REGISTER(DwarfCannoneerMove, EnemyMove) {
  t.field("MyAttackRange", &DwarfCannoneerMove::MyAttackRange).range(0, 200);
  t.field("myFollowRange", &DwarfCannoneerMove::myFollowRange).range(0, 200);
  t.field("randomXZWanderRangeMinMax", &DwarfCannoneerMove::randomXZWanderRangeMinMax).range(0, 100);
  t.field("wanderTime", &DwarfCannoneerMove::wanderTime).range(0, 60);
  t.method("SetAnimAimBoolFalse", &DwarfCannoneerMove::SetAnimAimBoolFalse);
  t.method("LookTowardsShootPoint", &DwarfCannoneerMove::LookTowardsShootPoint);
}

}  // namespace sw
