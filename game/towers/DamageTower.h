#pragma once
#include "game/towers/TowersDefault.h"

namespace sw {

// The melee tower: hurts every enemy in range at each activation, with the strike sound a
// little later.
class DamageTower : public TowersDefault {
  SW_TYPE(DamageTower)
 public:
  bool playMelleTowerSFX = false;
  float timer = 0;
  float SFXFrequency = 1.5f;
  GameObject* powerUpFx = nullptr;

 protected:
  void onUpdate() override;
  void MyTriggerEffect() override;
  void MyCollisions() override;
};

}  // namespace sw
