/*
 * Moves a pooled shot along its own forward axis until an enemy, a wall or the lifetime call ends
 * the flight. These endings go through SetUnActive, which switches the object off for reuse.
 * Place, rotation and _damage belong to the shooter and are set before the object is switched on,
 * since onEnable starts the lifetime at once.
 */
#include "game/towers/RangeTowerProjectile.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/enemies/EnemyHealthManager.h"
#include "game/presentation/FloatingText.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

// The string must match the name under which the method is registered below.
void RangeTowerProjectile::onEnable() { invoke("SetUnActive", _bulletLife); }

// A flight's lifetime ends with it: the pool's first put-away would otherwise cut a later flight.
void RangeTowerProjectile::onDisable() { cancelInvoke(); }

void RangeTowerProjectile::onUpdate() {
  // At _speed 20, a frame of 0.05 s moves the shot by 1 unit.
  transform().translateWorld(transform().forward() * (_speed * world().deltaTime()));
}

void RangeTowerProjectile::onTriggerEnter(Collider& other) {
  GameObject& hit = other.gameObject();
  if (hit.layer() == world().layers().layer("Enemy")) {
    if (auto* health = hit.getComponent<EnemyHealthManager>()) health->HurtEnemy(_damage);
    FloatingText::showPooled(_damage, other.transform(), "-", Color32::white());
    SetUnActive();
  } else if (hit.compareTag("Wall")) {
    SetUnActive();
  }
  // Anything else (the hero, towers, pickups) is flown through.
}

void RangeTowerProjectile::SetUnActive() {
  gameObject().setActive(false);
  cancelInvoke();
}

SW_REGISTER(RangeTowerProjectile, Behaviour) {
  t.field("_speed", &RangeTowerProjectile::_speed).range(0, ranges::kSpeed);
  t.field("_bulletLife", &RangeTowerProjectile::_bulletLife).range(0, ranges::kDuration);
  t.method("SetUnActive", &RangeTowerProjectile::SetUnActive);
}

}  // namespace sw
