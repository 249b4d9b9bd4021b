#pragma once
#include "engine/render/Gradient.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class Slider;
class Image;
class FloatVariable;

// The bar of progress towards the hero's next level; redrawn by the experience events' listeners.
class ExpBar : public Behaviour {
  SW_TYPE(ExpBar)
 public:
  Slider* slider = nullptr;
  Gradient gradient;
  Image* fill = nullptr;
  FloatVariable* MyCurrentExp = nullptr;
  FloatVariable* MyMaxExp = nullptr;

  void UpdateExpBar();

 protected:
  void onStart() override;
};

}  // namespace sw
