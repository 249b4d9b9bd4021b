/*
 * Drives the archer through two states, following and shooting, which hand over to each other
 * inside Move. Following steers the navigation agent and runs the reload timer that sets
 * shootReady on the ArcherShoot component. Shooting stops the agent, turns towards the target for
 * a while and sets CanShoot. ArcherShoot clears both flags once the shot has passed, and that
 * sends the archer back to following.
 */
#include "game/enemies/ArcherMove.h"

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/enemies/ArcherShoot.h"

namespace sw {

void ArcherMove::onCreate() {
  EnemyMove::onCreate();
  archerShoot = getComponent<ArcherShoot>();
}

void ArcherMove::onEnable() {
  EnemyMove::onEnable();
  followTargetState = true;
  shootCooldownTimer = shootCooldown;
}

bool ArcherMove::HasLOS() {
  RaycastHit hit;
  Vec3 from = transform().position() + Vec3::up() * lineOfSightHeight;
  if (!world().system<Physics>().raycast(from, transform().forward(), hit)) return false;
  const GameObject& o = hit.collider->gameObject();
  return o.compareTag("DamageableTower") || o.compareTag("Player");
}

void ArcherMove::Move() {
  GameObject* target = targetDestination.get();
  // Without a target nothing is ever in range; the archer keeps its last destination.
  float d = target ? Vec3::distance(transform().position(), target->transform().position())
                   : std::numeric_limits<float>::infinity();
  bool ready = archerShoot && archerShoot->shootReady;

  if (followTargetState) {
    if (navigationAgent) {
      // Undoes the StandStill of an earlier frame; without it the archer would never walk again
      // after a stop.
      navigationAgent->setStopped(false);
      if (target) navigationAgent->setDestination(target->transform().position());
    }
    // The ray only matters in range; it is cast at most once a frame.
    bool inSight = d <= MyAttackRange && HasLOS();
    if (!ready && inSight) {
      StandStill();  // reloading with the target in sight and range
    } else if (ready && inSight) {
      shootState = true;
      followTargetState = false;
    }
    // Reloading advances only in a frame that began in the following state, so time spent aiming
    // does not count towards it.
    shootCooldownTimer -= world().deltaTime();
    if (shootCooldownTimer <= 0) {
      shootCooldownTimer = _slowDebuff ? shootCooldownSlowDebuff : shootCooldown;
      if (archerShoot) archerShoot->shootReady = true;
    }
  }

  if (shootState) {
    StandStill();
    // Read again: the reload above may just have readied the arrow.
    if (archerShoot && archerShoot->shootReady) {
      SetAnimBool("aim", true);
      rotatingTimer += world().deltaTime();
      // Turning stops after this time and the facing is then held. With a limit of 1 and frames of
      // 0.25 it turns on four frames; on the fifth the timer reads 1.25.
      if (rotatingTimer <= timeRotatingBeforeShot) LookTowards();
      archerShoot->CanShoot = true;
    } else {
      // The shot has passed, so the turning time starts from zero for the next aim.
      rotatingTimer = 0;
      shootState = false;
      followTargetState = true;
    }
  }
}

void ArcherMove::StandStill() {
  if (!navigationAgent) return;
  navigationAgent->setVelocity({});
  navigationAgent->setStopped(true);
}

void ArcherMove::SetAnimBool(const char* parameter, bool value) {
  if (anim) anim->setBool(parameter, value);
}

SW_REGISTER(ArcherMove, EnemyMove) {
  t.field("MyAttackRange", &ArcherMove::MyAttackRange).range(0, 200);
  t.field("timeRotatingBeforeShot", &ArcherMove::timeRotatingBeforeShot).range(0, 60);
  t.field("shootCooldown", &ArcherMove::shootCooldown).range(0, 60);
  t.field("shootCooldownSlowDebuff", &ArcherMove::shootCooldownSlowDebuff).range(0, 60);
  t.field("lineOfSightHeight", &ArcherMove::lineOfSightHeight).range(0, 10);
}

}  // namespace sw
