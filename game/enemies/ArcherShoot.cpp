/*
 * Fires the archer's arrow after a short aim. Shoot does nothing until ArcherMove sets CanShoot;
 * from then on each call redraws the aim line and counts _shotCounter down. When that runs out it
 * switches the animation, activates a projectile and clears CanShoot and shootReady, which ends
 * the mover's shooting state.
 */
#include "game/enemies/ArcherShoot.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/LineDrawer.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/audio/SFXAudioManager.h"
#include "game/enemies/ArcherProjectileController.h"

namespace sw {

void ArcherShoot::onCreate() { lr = getComponent<LineDrawer>(); }

void ArcherShoot::onEnable() {
  shootReady = true;
  _shotCounter = TimeBetweenShots;
}

void ArcherShoot::onDisable() { HideAimLine(); }

void ArcherShoot::Shoot() {
  if (!CanShoot) return;
  if (lr) {
    lr->setEnabled(true);
    lr->setPositionCount(2);
    lr->setPosition(0, transform().position());
    lr->setPosition(1, transform().position() + transform().forward() * lrDistance);
  }
  // Time passes only while CanShoot is set. With TimeBetweenShots at 1.5 and steps of 0.5, the
  // third call fires.
  _shotCounter -= world().deltaTime();
  if (_shotCounter > 0) return;

  if (anim) {
    anim->setBool("shoot", true);
    anim->setBool("aim", false);
  }
  invoke("SetAnimAimBoolFalse", 1);
  auto* arrow = TakeProjectile<ArcherProjectileController>("ArcherProjectile");
  _shotCounter = TimeBetweenShots;
  if (arrow) arrow->gameObject().setActive(true);
  HideAimLine();
  // Without an arrow the shot still passes, so the archer reloads instead of aiming for ever.
  CanShoot = false;
  shootReady = false;
  if (arrow)
    if (auto* s = SFXAudioManager::instance.get()) s->Play("ArcherAttack");
}

void ArcherShoot::SetAnimAimBoolFalse() {
  if (anim) anim->setBool("shoot", false);
}

void ArcherShoot::HideAimLine() {
  // Zero points leave nothing to draw; Shoot sets the count back to two.
  if (lr) lr->setPositionCount(0);
}

SW_REGISTER(ArcherShoot, EnemyShoot) {
  t.field("lrDistance", &ArcherShoot::lrDistance).range(0, 100);
  t.field("anim", &ArcherShoot::anim);
  t.method("SetAnimAimBoolFalse", &ArcherShoot::SetAnimAimBoolFalse);
}

}  // namespace sw
