/*
 * Counts down to the next shot and, while the parent RangeTower reports a target, takes a
 * projectile from the pool, places it and hands it the tower's current damage.
 */
#include "game/towers/RangeTowerShoot.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/audio/SFXAudioManager.h"
#include "game/level/ObjectPooler.h"
#include "game/towers/RangeTower.h"
#include "game/towers/RangeTowerProjectile.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

void RangeTowerShoot::onEnable() {
  rangeTower = getComponentInParent<RangeTower>();
  _shotCounter = TimeBetweenShots;
}

void RangeTowerShoot::onUpdate() {
  _shotCounter -= world().deltaTime();
  if (rangeTower && rangeTower->targetFound) Shoot();
}

void RangeTowerShoot::Shoot() {
  if (_shotCounter > 0 || !rangeTower) return;
  GameObject* shot =
      ObjectPooler::Request(rangeTower->powerdUp ? kLargeProjectilePool : kProjectilePool);
  // An empty pool loses nothing: the counter stays due and the next frame tries again.
  if (!shot) return;
  projectile = shot;
  if (shootPoint) {
    shot->transform().setPositionAndRotation(shootPoint->transform().position(),
                                             shootPoint->transform().rotation());
  }
  if (auto* p = shot->getComponent<RangeTowerProjectile>()) p->_damage = rangeTower->TowerDamage;
  // Switched on last, so that the projectile's onEnable and first move find place and damage
  // already set.
  shot->setActive(true);
  // Set afresh rather than added to, so overdue time is not paid back: with an interval of 1 and a
  // counter at -3, the following shot is still 1 s away.
  _shotCounter = TimeBetweenShots;
  if (auto* s = SFXAudioManager::instance.get()) s->Play("TowerRangeAttack");
}

SW_REGISTER(RangeTowerShoot, Behaviour) {
  t.field("TimeBetweenShots", &RangeTowerShoot::TimeBetweenShots).range(0, ranges::kDuration);
  t.field("shootPoint", &RangeTowerShoot::shootPoint);
  t.method("Shoot", &RangeTowerShoot::Shoot);
}

}  // namespace sw
