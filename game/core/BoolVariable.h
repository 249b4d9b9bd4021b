#pragma once
#include "engine/content/Asset.h"

namespace sw {

// A shared flag; changes made during play stay while the asset is loaded.
class BoolVariable : public Asset {
  SW_TYPE(BoolVariable)
 public:
  bool Value = false;

  void SetValue(bool newBool) { Value = newBool; }
  void SetValue(BoolVariable* newBool);
  nlohmann::ordered_json report() const override;
};

}  // namespace sw
