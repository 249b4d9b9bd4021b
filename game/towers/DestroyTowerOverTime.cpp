/*
 * Wears a tower down through its own TowerHealth with a repeating timer that starts on enabling
 * and stops on disabling. The timer names HurtTowerEveryX by string, so the registered name must
 * match.
 */
#include "game/towers/DestroyTowerOverTime.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/towers/TowerHealth.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

void DestroyTowerOverTime::onEnable() {
  towerHealth = getComponent<TowerHealth>();
  if (!towerHealth) {
    Log::warning("DestroyTowerOverTime on " + gameObject().name() + " finds no TowerHealth to wear down");
    return;
  }
  // The 0 is the first delay, so the first loss does not wait a full interval; an interval of 0.5
  // then costs 2 health per second.
  invokeRepeating("HurtTowerEveryX", 0, towerHealthLossSpeed);
}

void DestroyTowerOverTime::HurtTowerEveryX() {
  if (towerHealth) towerHealth->HurtEnemy(1, false);
}

SW_REGISTER(DestroyTowerOverTime, Behaviour) {
  t.field("towerHealthLossSpeed", &DestroyTowerOverTime::towerHealthLossSpeed).range(0, ranges::kSpeed);
  t.method("HurtTowerEveryX", &DestroyTowerOverTime::HurtTowerEveryX);
}

}  // namespace sw
