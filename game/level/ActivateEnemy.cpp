/*
 * Starts a wait when the component is enabled, then activates the enemy, adds it to the shared
 * count and switches the effect off. The count is raised only on a change from inactive to active,
 * so an enemy that is already awake is not counted again.
 */
#include "game/level/ActivateEnemy.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldRanges.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/core/FloatVariable.h"

namespace sw {

void ActivateEnemy::onEnable() { startRoutine(Wake()); }

Routine ActivateEnemy::Wake() {
  co_await waitSeconds(timeUntilSpawn);
  if (GameObject* enemy = EnemyToSetActive) {
    // Must be read before setActive, which would hide whether the enemy was already awake.
    bool wasAlive = enemy->activeInHierarchy();
    // Under an inactive parent the enemy stays inactive in the scene, and is then not counted.
    enemy->setActive(true);
    // Counted once per life it is given, and only when it really came to life.
    if (!wasAlive && enemy->activeInHierarchy()) {
      if (NumberOfActiveEnemies) NumberOfActiveEnemies->RuntimeValue += 1;
      Log::info(enemy->name() + " wakes");
    }
  }
  // Done even without an enemy, so the effect does not stay on.
  if (ParticleToSetUnActive) ParticleToSetUnActive->setActive(false);
}

SW_REGISTER(ActivateEnemy, Behaviour) {
  t.field("EnemyToSetActive", &ActivateEnemy::EnemyToSetActive).required();
  t.field("ParticleToSetUnActive", &ActivateEnemy::ParticleToSetUnActive);
  t.field("timeUntilSpawn", &ActivateEnemy::timeUntilSpawn).range(0, 3600);
  t.field("NumberOfActiveEnemies", &ActivateEnemy::NumberOfActiveEnemies).range(0, ranges::kCount).required();
}

}  // namespace sw
