#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

// The numbers a power-up carries with it.
class Powerup : public Behaviour {
  SW_TYPE(Powerup)
 public:
  float dmgPowerupValueMultiplier = 0;
  float speedPowerupValueMultiplier = 0;
  float rangePowerupValueMultiplier = 0;
};

}  // namespace sw
