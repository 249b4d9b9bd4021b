#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

// Spins its object about its own up axis.
class RotateObject : public Behaviour {
  SW_TYPE(RotateObject)
 public:
  float rotateSpeed = 0;  // degrees per second of game time

 protected:
  void onUpdate() override;
};

}  // namespace sw
