#pragma once
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/LayerMask.h"
#include "game/enemies/EnemyProjectileController.h"

namespace sw {

class BoolVariable;
class CameraShake;
class ObjectTemplate;

// The cannon ball: flies in a straight line to the point it was aimed at and explodes there,
// hurting the hero and the towers within the blast, shaking the camera and leaving an effect.
// It has no lifetime: it always arrives.
class DwarfCannoneerProjectileController : public EnemyProjectileController {
  SW_TYPE(DwarfCannoneerProjectileController)
 public:
  // The ball explodes closer than this to its point.
  static constexpr float kArrivedDistance = 0.2f;

  Vec3 shootPos;
  float ExplosionRadius = 0;
  LayerMask Player;
  LayerMask AttackableTower;
  const ObjectTemplate* Explosion = nullptr;
  CameraShake* camShake = nullptr;
  BoolVariable* isPlayerInvincible = nullptr;

  void MoveBullet() override;
  void SetUnActive() override;

 protected:
  void onEnable() override {}
  void onStart() override;

 private:
  void Explode();
  std::vector<Collider*> found_;  // scratch for the blast, kept so that blasts reuse its memory
};

}  // namespace sw
