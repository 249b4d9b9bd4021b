#pragma once
#include "engine/render/Gradient.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class Slider;
class Image;

// The slider bar that shows a health value, shared by enemies and towers.
class HealthBar : public Behaviour {
  SW_TYPE(HealthBar)
 public:
  Slider* slider = nullptr;
  Gradient gradient;
  Image* fill = nullptr;

  void SetMaxHealth(float health);
  void SetHealth(float health);
};

}  // namespace sw
