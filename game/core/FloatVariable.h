#pragma once
#include "engine/content/Asset.h"

namespace sw {

// A shared number: the designer's starting Value and the RuntimeValue used during play.
class FloatVariable : public Asset {
  SW_TYPE(FloatVariable)
 public:
  float Value = 0;
  float RuntimeValue = 0;

  void onAfterLoad() override { RuntimeValue = Value; }
  nlohmann::ordered_json report() const override;
};

}  // namespace sw
