#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class PowerupSlotManager;

// Turns a part of a power-up holder about the world's up axis once the first power-up arrived.
class PowerupRotate : public Behaviour {
  SW_TYPE(PowerupRotate)
 public:
  float speed = 10;  // degrees per second of game time
  PowerupSlotManager* powerupSlotManager = nullptr;  // on its own object or the nearest ancestor

 protected:
  void onCreate() override;
  void onUpdate() override;
};

}  // namespace sw
