#include "game/enemies/ArcherProjectileController.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/core/BoolVariable.h"

namespace sw {

void ArcherProjectileController::onTriggerEnter(Collider& other) {
  // Trigger volumes (a tower's search range, far wider than its walls) are not what they belong to.
  if (other.isTrigger) return;
  GameObject& o = other.gameObject();
  if (o.compareTag("Player")) {
    if (!(isPlayerInvincible && isPlayerInvincible->Value)) {
      HurtPlayer(other.transform());
      SetUnActive();
    }
  } else if (o.compareTag("DamageableTower")) {
    HurtTower(o);
    SetUnActive();
  }
  if (o.compareTag("Wall")) SetUnActive();
}

SW_REGISTER(ArcherProjectileController, EnemyProjectileController) {
  t.field("isPlayerInvincible", &ArcherProjectileController::isPlayerInvincible).required();
}

}  // namespace sw
