/*
 * Holds the base countdown for shooters and the helpers behind TakeProjectile. TakePooled asks the
 * pool for an object and Place moves it to the fire point; activation is left to the caller, which
 * can set the flight's data first.
 */
#include "game/enemies/EnemyShoot.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/level/ObjectPooler.h"
#include "game/presentation/OnceWarnings.h"

namespace sw {

// Refilled on each activation, so an enemy reused from the pool waits a full interval before its
// first shot.
void EnemyShoot::onEnable() { _shotCounter = TimeBetweenShots; }

void EnemyShoot::Shoot() {
  _shotCounter -= world().deltaTime();
  if (_shotCounter <= 0) Log::info("noShootLogicInDefaultClass");
}

GameObject* EnemyShoot::TakePooled(const std::string& key) {
  GameObject* g = ObjectPooler::Request(key);
  if (!g) WarnSkipped("the pool has no free \"" + key + "\"");
  return g;
}

void EnemyShoot::WarnSkipped(const std::string& why) {
  OnceWarnings::warn(world(), gameObject().name() + " skips its shot: " + why);
}

void EnemyShoot::Place(GameObject& projectile) {
  const Transform& from = _firePoint ? *_firePoint : transform();
  projectile.transform().setPosition(from.position());
  projectile.transform().setRotation(from.rotation());
}

SW_REGISTER(EnemyShoot, Behaviour) {
  t.field("TimeBetweenShots", &EnemyShoot::TimeBetweenShots).range(0, 60);
  t.field("_firePoint", &EnemyShoot::_firePoint).required();
}

}  // namespace sw
