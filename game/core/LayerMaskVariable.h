/*
 * Holds a layer mask as an asset, so several users can share one setting.
 */
#pragma once
#include "engine/content/Asset.h"
#include "engine/scene/LayerMask.h"

namespace sw {

class LayerMaskVariable : public Asset {
  SW_TYPE(LayerMaskVariable)
 public:
  LayerMask Value;
  nlohmann::ordered_json report() const override;
};

}  // namespace sw
