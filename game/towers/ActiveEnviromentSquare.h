#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class ObjectTemplate;
class TowersDefault;

// A ground square's bonuses for the towers built on it, as percentages: more damage, a shorter
// activation interval, a larger radius. Each bonus shows its effect on the square.
class ActiveEnviromentSquare : public Behaviour {
  SW_TYPE(ActiveEnviromentSquare)
 public:
  bool activateDamageEnviroment = false;
  const ObjectTemplate* damageEnviromentFx = nullptr;
  float damageEnviromentMultiplier = 0;  // 20 means +20 %
  bool activateSpeedEnviroment = false;
  const ObjectTemplate* speedEnviromentFx = nullptr;
  float speedEnviromentMultiplier = 0;  // 20 means a 20 % shorter interval
  bool activateRangeEnviroment = false;
  const ObjectTemplate* rangeEnviromentFx = nullptr;
  float rangeEnviromentMultiplier = 0;  // 20 means +20 %
  GameObject* dmgSquare = nullptr;      // the editor's markers, hidden in play
  GameObject* speedSquare = nullptr;
  GameObject* rangeSquare = nullptr;

  // The square's bonuses on a tower made here, before its first frame.
  void ApplyTo(TowersDefault& tower) const;
  // The radius a tower of `radius` gets on this square.
  float BoostedRadius(float radius) const;

 protected:
  void onStart() override;
};

}  // namespace sw
