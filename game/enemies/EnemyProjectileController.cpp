/*
 * Moves a pooled projectile each frame and supplies the damage steps for derived kinds. Enabling
 * it schedules SetUnActive after _bulletLife seconds, and deactivation cancels that call. Nothing
 * here detects a hit: a derived kind calls HurtPlayer or HurtTower and ends the flight itself.
 */
#include "game/enemies/EnemyProjectileController.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/reflect/FieldRanges.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/presentation/FloatingText.h"
#include "game/presentation/OnceWarnings.h"
#include "game/towers/TowerHealth.h"

namespace sw {

// The call is made by name, so SetUnActive has to stay registered under this exact string.
void EnemyProjectileController::onEnable() { invoke("SetUnActive", _bulletLife); }

// A flight's lifetime ends with it, however it was put away: the old call would cut a later flight.
void EnemyProjectileController::onDisable() { cancelInvoke(); }

void EnemyProjectileController::MoveBullet() {
  transform().translateWorld(transform().forward() * (_speed * world().deltaTime()));
}

void EnemyProjectileController::SetUnActive() {
  gameObject().setActive(false);
  cancelInvoke();
}

void EnemyProjectileController::FloatingTxt(float damage, const Transform& transformToSpawnTxtAt,
                                            const std::string& type, Color32 color) {
  FloatingText::showPooled(damage, transformToSpawnTxtAt, type, color);
}

void EnemyProjectileController::HurtPlayer(const Transform& at) {
  // The health is lowered before the event is raised so that listeners read the new value: 30 with
  // a damage of 12 is already 18 when they run.
  if (PlayerCurrentHp) PlayerCurrentHp->RuntimeValue -= _damage;
  FloatingTxt(_damage, at, "-", Color32::red());
  if (UpdatePlayerHealthEvent) UpdatePlayerHealthEvent->Raise();
}

void EnemyProjectileController::HurtTower(GameObject& tower) {
  if (auto* health = tower.getComponent<TowerHealth>())
    health->HurtEnemy(_damage, true);
  else
    OnceWarnings::warn(world(), gameObject().name() + " cannot hurt " + tower.name() + ": it has no TowerHealth");
}

SW_REGISTER(EnemyProjectileController, Behaviour) {
  t.field("_speed", &EnemyProjectileController::_speed).range(0, 500);
  t.field("_bulletLife", &EnemyProjectileController::_bulletLife).range(0, 60);
  t.field("_damage", &EnemyProjectileController::_damage).range(0, 10000);
  t.field("PlayerCurrentHp", &EnemyProjectileController::PlayerCurrentHp).range(0, ranges::kAmount).required();
  t.field("UpdatePlayerHealthEvent", &EnemyProjectileController::UpdatePlayerHealthEvent);
  // A pointer to a virtual member calls the override, so the timed call reaches a derived kind's
  // SetUnActive.
  t.method("SetUnActive", &EnemyProjectileController::SetUnActive);
}

}  // namespace sw
