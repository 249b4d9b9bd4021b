#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class Animator;

// Shakes a fog area three times in a row, a warning that it is about to go.
class FogShake : public Behaviour {
  SW_TYPE(FogShake)
 public:
  static constexpr float kShakeInterval = 0.4f;

  Animator* anim = nullptr;  // has a state "Shake"

  // For level wiring.
  void ShakeFog();

 private:
  Routine Shake();
};

}  // namespace sw
