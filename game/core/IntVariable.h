#pragma once
#include "engine/content/Asset.h"

namespace sw {

// A shared whole number: the designer's starting Value and the RuntimeValue used during play.
class IntVariable : public Asset {
  SW_TYPE(IntVariable)
 public:
  int Value = 0;
  int RuntimeValue = 0;

  void onAfterLoad() override { RuntimeValue = Value; }
  nlohmann::ordered_json report() const override;
};

}  // namespace sw
