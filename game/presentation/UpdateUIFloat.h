#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class TextLabel;
class FloatVariable;
class Animator;

// Shows a float asset's value on screen, pulsing "CurrencyTextScale" each time it is redrawn;
// event listeners call UpdateText when the value changes.
class UpdateUIFloat : public Behaviour {
  SW_TYPE(UpdateUIFloat)
 public:
  TextLabel* TextToUpdate = nullptr;
  FloatVariable* FloatNeedingUpdated = nullptr;  // shown before the first frame
  Animator* anim = nullptr;                      // on the same object, if any; found at start

  void UpdateText(FloatVariable* floatVariable);

 protected:
  void onStart() override;
};

}  // namespace sw
