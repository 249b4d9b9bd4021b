/*
 * Counts down while CanShoot is set and fires one pooled cannon ball when the time runs out.
 * shotBullet reports that the shot has passed; nothing here clears it again.
 */
#include "game/enemies/DwarfCannoneerShoot.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/audio/SFXAudioManager.h"
#include "game/enemies/DwarfCannoneerProjectileController.h"

namespace sw {

void DwarfCannoneerShoot::onEnable() {
  CanShoot = false;
  _shotCounter = TimeBetweenShots;
}

void DwarfCannoneerShoot::Shoot() {
  if (!CanShoot) return;
  // The counter runs only while shooting is allowed, so an interrupted countdown resumes where it
  // stopped.
  _shotCounter -= world().deltaTime();
  if (_shotCounter > 0) return;

  if (anim) {
    anim->setBool("aim", false);
    anim->setBool("shoot", true);
  }
  auto* ball = TakeProjectile<DwarfCannoneerProjectileController>("DwarfCannoneerProjectile");
  _shotCounter = TimeBetweenShots;
  if (ball) {
    // A reused ball still holds its previous point, so the new one goes in before activation.
    ball->shootPos = shootPos;
    ball->gameObject().setActive(true);
  }
  // Without a ball the shot still passes, so the cannoneer wanders on instead of aiming for ever.
  shotBullet = true;
  if (ball)
    if (auto* s = SFXAudioManager::instance.get()) s->Play("CanoneerAttack");
}

SW_REGISTER(DwarfCannoneerShoot, EnemyShoot) { t.field("anim", &DwarfCannoneerShoot::anim); }

}  // namespace sw
