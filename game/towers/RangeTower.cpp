/*
 * Picks the nearest enemy at each activation and turns the aiming object towards it. The outcome
 * stays in targetFound, which RangeTowerShoot reads every frame, so aiming and firing are joined
 * by that flag.
 */
#include "game/towers/RangeTower.h"

#include <limits>

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"

namespace sw {

void RangeTower::onUpdate() {
  TowersDefault::onUpdate();
  if (powerUpFx) powerUpFx->setActive(powerdUp);
}

void RangeTower::MyCollisions() {
  const auto& found = EnemiesInRange();
  if (found.empty()) {
    targetFound = false;
    return;
  }
  Vec3 here = transform().position();
  GameObject* nearest = nullptr;
  // Starting from infinity lets the first finite distance win: with 7, 4 and 5, best becomes 7,
  // then 4, and the 5 is passed over.
  float best = std::numeric_limits<float>::infinity();
  for (Collider* c : found) {
    float d = Vec3::distance(here, c->transform().position());
    if (d < best) {  // on a tie the earlier collider stays
      best = d;
      nearest = &c->gameObject();
    }
  }
  if (!nearest) return;
  targetFound = true;
  if (objectToLookAtAimAtEnemy) objectToLookAtAimAtEnemy->lookAt(nearest->transform(), Vec3::up());
}

SW_REGISTER(RangeTower, TowersDefault) {
  t.field("objectToLookAtAimAtEnemy", &RangeTower::objectToLookAtAimAtEnemy);
  t.field("powerUpFx", &RangeTower::powerUpFx);
}

}  // namespace sw
