#pragma once
#include <vector>

#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Behaviour.h"

namespace sw {

// Hands out the level's power-ups, one per call, each to an active shrine drawn at random.
class PowerUpManager : public Behaviour {
  SW_TYPE(PowerUpManager)
 public:
  std::vector<const ObjectTemplate*> powerUps;  // not yet handed out
  std::vector<GameObject*> listOfActiveShrines;  // found anew at each call

  // For level wiring (a game-event response).
  void SpawnPowerUpObj();
};

}  // namespace sw
