#pragma once
#include "game/towers/TowersDefault.h"

namespace sw {

// Plagues every enemy in range whenever something enters its trigger volume. The tick damage is
// the tower's damage at the moment of infection.
class PlagueTower : public TowersDefault {
  SW_TYPE(PlagueTower)
 public:
  float tickRate = 0;
  float duration = 0;
  GameObject* powerUpFx = nullptr;

 protected:
  void onUpdate() override;
  void MyTriggerEffect() override;
};

}  // namespace sw
