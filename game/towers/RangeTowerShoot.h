#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class RangeTower;

// Fires the ranged tower's pooled projectiles from the shoot point while the tower has a target.
class RangeTowerShoot : public Behaviour {
  SW_TYPE(RangeTowerShoot)
 public:
  // The pool entries its arrows are taken from, plain and powered up.
  static constexpr const char* kProjectilePool = "RangeTowerProjectile";
  static constexpr const char* kLargeProjectilePool = "RangeTowerProjectileLarge";
  RangeTower* rangeTower = nullptr;
  float TimeBetweenShots = 0;
  GameObject* shootPoint = nullptr;
  GameObject* projectile = nullptr;  // the one fired last
  float _shotCounter = 0;            // keeps falling without a target, so the next shot leaves at once

  void Shoot();

 protected:
  void onEnable() override;
  void onUpdate() override;
};

}  // namespace sw
