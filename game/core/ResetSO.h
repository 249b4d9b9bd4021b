#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class FloatVariable;
class IntVariable;
class BoolVariable;
class GameEvent;

// Puts the per-level shared quantities back to their starting values when a level loads.
class ResetSO : public Behaviour {
  SW_TYPE(ResetSO)
 public:
  FloatVariable* ActiveEnemies = nullptr;
  IntVariable* nextWave = nullptr;
  FloatVariable* playerInGameCurrency = nullptr;
  BoolVariable* isPlayerInvincible = nullptr;
  GameEvent* UpdateCurrency = nullptr;

 protected:
  void onEnable() override;
};

}  // namespace sw
