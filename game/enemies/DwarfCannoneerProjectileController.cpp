/*
 * Flies a cannon ball frame by frame to a fixed point, damages what the blast reaches and returns
 * the ball to the pool. The inherited update calls MoveBullet, which calls Explode once the ball
 * is close enough; Explode deals the damage and ends in SetUnActive, which plays the sound, shake
 * and effect before the base version deactivates the object.
 */
#include "game/enemies/DwarfCannoneerProjectileController.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/BoolVariable.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/OnceWarnings.h"

namespace sw {

void DwarfCannoneerProjectileController::onStart() { camShake = world().findFirst<CameraShake>(); }

void DwarfCannoneerProjectileController::MoveBullet() {
  // A ball that cannot move would never arrive, and nothing else puts it away.
  if (!(_speed > 0)) {
    OnceWarnings::warn(world(), gameObject().name() + " has a speed of 0 or less: put away unfired");
    // The qualified call skips this class's override, so a ball put away unfired makes no sound,
    // shake or effect.
    EnemyProjectileController::SetUnActive();
    return;
  }
  Vec3 p = Vec3::moveTowards(transform().position(), shootPos, _speed * world().deltaTime());
  transform().setPosition(p);
  // At speed 20 and a frame of 0.02 s the ball covers 0.4, more than the arrival distance;
  // moveTowards stops at the point instead of passing it, so the check still succeeds.
  if (Vec3::distance(p, shootPos) < kArrivedDistance) Explode();
}

void DwarfCannoneerProjectileController::Explode() {
  world().system<Physics>().overlapSphere(transform().position(), ExplosionRadius, Player | AttackableTower, found_);
  const int playerLayer = world().layers().layer("Player");
  const int towerLayer = world().layers().layer("Tower");
  // Read once per blast. The shield covers the hero only; towers are hurt either way, and a
  // missing asset counts as no shield.
  bool shielded = isPlayerInvincible && isPlayerInvincible->Value;
  for (Collider* c : found_) {
    GameObject& o = c->gameObject();
    if (o.layer() == playerLayer) {
      if (!shielded) HurtPlayer(c->transform());
    } else if (o.layer() == towerLayer) {
      HurtTower(o);
    }
  }
  SetUnActive();
}

void DwarfCannoneerProjectileController::SetUnActive() {
  if (auto* s = SFXAudioManager::instance.get()) s->Play("CannoneerProjectile");
  if (camShake) camShake->CamShake();
  if (Explosion) {
    // The effect stands upright; the quaternion's parts, read as degrees, barely turn it further.
    Quat q = transform().rotation();
    world().instantiate(*Explosion, transform().position(), Quat::euler(-90, q.y, q.z));
  }
  EnemyProjectileController::SetUnActive();
}

SW_REGISTER(DwarfCannoneerProjectileController, EnemyProjectileController) {
  t.field("ExplosionRadius", &DwarfCannoneerProjectileController::ExplosionRadius).range(0, 100);
  t.field("Player", &DwarfCannoneerProjectileController::Player);
  t.field("AttackableTower", &DwarfCannoneerProjectileController::AttackableTower);
  t.field("Explosion", &DwarfCannoneerProjectileController::Explosion).required();
  t.field("isPlayerInvincible", &DwarfCannoneerProjectileController::isPlayerInvincible).required();
}

}  // namespace sw
