#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class Animator;

// Shakes the camera by playing "Shake" on its animator; explosions and level wiring call it.
class CameraShake : public Behaviour {
  SW_TYPE(CameraShake)
 public:
  Animator* camAnim = nullptr;

  void CamShake();
};

}  // namespace sw
