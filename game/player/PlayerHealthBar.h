#pragma once
#include "engine/render/Gradient.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class FloatVariable;
class Image;
class Slider;
class TextLabel;

// The hero's health as a coloured bar and a whole number. Redrawn when level wiring asks.
class PlayerHealthBar : public Behaviour {
  SW_TYPE(PlayerHealthBar)
 public:
  static constexpr float kPulseScale = 1.3f;

  Slider* slider = nullptr;
  Gradient gradient;
  Image* fill = nullptr;
  FloatVariable* MyCurrentHealth = nullptr;
  FloatVariable* MyMaxHealth = nullptr;
  TextLabel* _healthTxt = nullptr;

  void UpdateHealthBar();
  void HealthBarVFX();

 protected:
  void onStart() override { UpdateHealthBar(); }

 private:
  Routine Pulse();
};

}  // namespace sw
