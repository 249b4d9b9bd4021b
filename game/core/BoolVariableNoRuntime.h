/*
 * Holds one flag as a data asset, reported as its value.
 */
#pragma once
#include "engine/content/Asset.h"

namespace sw {

class BoolVariableNoRuntime : public Asset {
  SW_TYPE(BoolVariableNoRuntime)
 public:
  bool Value = false;
  nlohmann::ordered_json report() const override;
};

}  // namespace sw
