#pragma once
#include "engine/scene/Ref.h"
#include "game/towers/TowersDefault.h"

namespace sw {

class FloatVariable;
class GameEvent;

// Hurts every enemy in range at each activation and heals the hero for a share of each hit while
// the hero is below full health.
class NecroticTower : public TowersDefault {
  SW_TYPE(NecroticTower)
 public:
  FloatVariable* PlayerCurrentHealth = nullptr;
  FloatVariable* PlayerMaxHealth = nullptr;
  GameEvent* IncreasePlayerHealthEvent = nullptr;
  float percentOfDamageToHeal = 0;
  Ref<GameObject> player;

 protected:
  void onCreate() override;
  void MyCollisions() override;
};

}  // namespace sw
