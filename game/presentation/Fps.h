#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class TextLabel;

// A frame-rate counter: an exponential average of the real frame time, shown as "FPS: n".
class Fps : public Behaviour {
  SW_TYPE(Fps)
 public:
  TextLabel* fpsText = nullptr;
  float deltaTime = 0;  // smoothed frame time, seconds
  // Frames per second the whole game is held to while this counter exists; 0 leaves the rate alone.
  int targetFrameRate = 0;

 protected:
  void onCreate() override;
  void onUpdate() override;
};

}  // namespace sw
