/*
 * Holds one whole number as an asset, with no separate runtime copy.
 */
#pragma once
#include "engine/content/Asset.h"

namespace sw {

class IntVariableNoRuntime : public Asset {
  SW_TYPE(IntVariableNoRuntime)
 public:
  int Value = 0;
  nlohmann::ordered_json report() const override;
};

}  // namespace sw
