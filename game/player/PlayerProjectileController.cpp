/*
 * Runs one bullet from activation to deactivation. Enabling schedules SetUnActive after the
 * bullet's life, each frame moves the bullet forward, and touching an enemy or a wall ends the
 * flight early. Both endings go through SetUnActive, which switches the object off instead of
 * destroying it, so the same object can fly again with a fresh count. The numbers come from
 * FloatVariable assets, and a missing one reads as 0.
 */
#include "game/player/PlayerProjectileController.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/core/FloatVariable.h"
#include "game/enemies/EnemyHealthManager.h"
#include "game/presentation/FloatingText.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

namespace {
// Every number is read at the moment of use, so a change of the asset acts on bullets in flight.
float live(const FloatVariable* v) { return v ? v->RuntimeValue : 0.0f; }
}  // namespace

// The life is read once here, so changing that asset leaves a bullet already in flight on its old
// count. The string must match the name registered for the method below.
void PlayerProjectileController::onEnable() { invoke("SetUnActive", live(_bulletLife)); }

// A bullet put away by anyone must not carry its old lifetime into its next flight.
void PlayerProjectileController::onDisable() { cancelInvoke(); }

void PlayerProjectileController::onUpdate() {
  transform().translateLocal(Vec3::forward() * (live(_bulletSpeed) * world().deltaTime()));
}

void PlayerProjectileController::onTriggerEnter(Collider& other) {
  GameObject& hit = other.gameObject();
  if (hit.layer() == kEnemyLayer) {
    float r = world().random().value();
    // Strictly less: with a chance of 0.25 a draw of 0.1 is critical and a draw of 0.25 is not.
    bool crit = r < live(_critChance);
    // The critical value is a multiplier, not a bonus: damage 10 with a critical value of 2.5
    // deals 25.
    float damage = crit ? live(_bulletDamage) * live(_critDamage) : live(_bulletDamage);
    if (auto* enemy = hit.getComponent<EnemyHealthManager>()) {
      enemy->HurtEnemy(damage);
      FloatingTxt(damage, other.transform(), crit ? _critDamageColor : _normDmgColor);
    } else {
      Log::warning("bullet hit " + hit.name() + " on the enemy layer, which has no EnemyHealthManager");
    }
    // Outside the health check, so anything on the enemy layer uses up the bullet, even when
    // nothing could be hurt.
    SetUnActive();
  }
  if (hit.compareTag("Wall")) SetUnActive();
}

void PlayerProjectileController::FloatingTxt(float damage, const Transform& transformToSpawnTxtAt,
                                             Color color) {
  FloatingText::showFromTemplate(world(), floatingDmg, damage, transformToSpawnTxtAt, color);
}

void PlayerProjectileController::SetUnActive() {
  gameObject().setActive(false);
  cancelInvoke();
}

SW_REGISTER(PlayerProjectileController, Behaviour) {
  t.field("_bulletLife", &PlayerProjectileController::_bulletLife).range(0, 60).required();
  t.field("_bulletDamage", &PlayerProjectileController::_bulletDamage).range(0, ranges::kAmount).required();
  t.field("_bulletSpeed", &PlayerProjectileController::_bulletSpeed).range(0, ranges::kSpeed).required();
  t.field("_critChance", &PlayerProjectileController::_critChance).range(0, 1).required();
  t.field("_critDamage", &PlayerProjectileController::_critDamage).range(0, 1000).required();
  t.field("floatingDmg", &PlayerProjectileController::floatingDmg).required();
  t.field("_critDamageColor", &PlayerProjectileController::_critDamageColor).range(0, 1);
  t.field("_normDmgColor", &PlayerProjectileController::_normDmgColor).range(0, 1);
  t.method("SetUnActive", &PlayerProjectileController::SetUnActive);
}

}  // namespace sw
