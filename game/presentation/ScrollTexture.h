#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class Renderer;

// Slides its object's texture sideways with game time (water, conveyor and fog looks).
class ScrollTexture : public Behaviour {
  SW_TYPE(ScrollTexture)
 public:
  float ScrollSpeed = 0;  // offset units per second of game time
  Renderer* rend = nullptr;  // found before the first frame

 protected:
  void onStart() override;
  void onUpdate() override;
};

}  // namespace sw
