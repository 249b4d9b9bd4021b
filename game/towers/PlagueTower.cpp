#include "game/towers/PlagueTower.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "game/enemies/EnemyHealthManager.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

void PlagueTower::onUpdate() {
  TowersDefault::onUpdate();
  if (powerUpFx) powerUpFx->setActive(powerdUp);
}

void PlagueTower::MyTriggerEffect() {
  for (Collider* c : EnemiesInRange()) {
    FloatingTxt(TowerDamage, c->transform(), "-", Color32::white());  // the tick to come, not a hit
    // Restarts the plague time but keeps the enemy's tick phase.
    if (auto* health = c->gameObject().getComponent<EnemyHealthManager>())
      health->SetPlagueDebuffTrue(TowerDamage, tickRate, duration);
  }
}

SW_REGISTER(PlagueTower, TowersDefault) {
  t.field("tickRate", &PlagueTower::tickRate).range(0, ranges::kRate);
  t.field("duration", &PlagueTower::duration).range(0, ranges::kDuration);
  t.field("powerUpFx", &PlagueTower::powerUpFx);
}

}  // namespace sw
