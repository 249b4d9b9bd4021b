#pragma once
#include "engine/reflect/FieldTypes.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class FloatVariable;

enum class BoostKind { Add, Multiply };
SW_ENUM(BoostKind, "add", "multiply")

// What an upgrade does: raises (or multiplies) one of the hero's numbers during play, kept within
// bounds. Upgrade buttons call Apply from their click actions.
class StatBoost : public Behaviour {
  SW_TYPE(StatBoost)
 public:
  FloatVariable* target = nullptr;  // its RuntimeValue changes
  BoostKind kind = BoostKind::Add;
  float amount = 0;
  float lowest = 0;
  float highest = 1000000;

  void Apply();
};

}  // namespace sw
