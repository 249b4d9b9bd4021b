#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class FloatVariable;
class PowerupSlotManager;

// What a carried power-up does: while it sits in a slot of a holder it multiplies a number asset
// (fire interval, move speed, bullet damage) and gives back what it changed when it leaves the
// slot or goes away. Brought under a holder (the hero's hold point is one), it asks for a slot
// once.
class CarriedBoost : public Behaviour {
  SW_TYPE(CarriedBoost)
 public:
  FloatVariable* stat = nullptr;  // its RuntimeValue is raised
  float multiplier = 1;

  bool applied() const { return applied_; }

 protected:
  void onUpdate() override;
  void onDisable() override;

 private:
  void Apply();
  void Restore();

  bool applied_ = false;
  float before_ = 0;  // the value found, and the value left, when the boost began
  float set_ = 0;
  const Transform* askedUnder_ = nullptr;  // the parent under which a slot was last asked for
};

}  // namespace sw
