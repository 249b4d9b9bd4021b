#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class TowerHealth;

// Makes its tower crumble by itself: 1 health at a fixed interval, without numbers or flash.
class DestroyTowerOverTime : public Behaviour {
  SW_TYPE(DestroyTowerOverTime)
 public:
  TowerHealth* towerHealth = nullptr;
  float towerHealthLossSpeed = 0;  // seconds between losses

  void HurtTowerEveryX();

 protected:
  void onEnable() override;
  void onDisable() override { cancelInvoke(); }
};

}  // namespace sw
