/*
 * Passes the slow amount and duration to the EnemyMove of each enemy in range when the trigger
 * volume is entered; colliders whose object lacks that component are skipped.
 */
#include "game/towers/SlowTower.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/enemies/EnemyMove.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

void SlowTower::MyTriggerEffect() {
  for (Collider* c : EnemiesInRange())
    if (auto* move = c->gameObject().getComponent<EnemyMove>())
      move->SetSlowDebuffTrue(slowTowerAmount, slowTowerDuration);
}

SW_REGISTER(SlowTower, TowersDefault) {
  t.field("slowTowerAmount", &SlowTower::slowTowerAmount).range(0, 1000);
  t.field("slowTowerDuration", &SlowTower::slowTowerDuration).range(0, ranges::kDuration);
}

}  // namespace sw
