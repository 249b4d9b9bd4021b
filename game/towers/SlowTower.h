#pragma once
#include "game/towers/TowersDefault.h"

namespace sw {

// Slows every enemy in range whenever something enters its trigger volume; it deals no damage.
class SlowTower : public TowersDefault {
  SW_TYPE(SlowTower)
 public:
  float slowTowerAmount = 0;  // divisor of the enemy's speed
  float slowTowerDuration = 0;

 protected:
  void MyTriggerEffect() override;
};

}  // namespace sw
