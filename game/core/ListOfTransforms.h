#pragma once
#include <vector>

#include "engine/content/Asset.h"
#include "engine/scene/SceneRef.h"
#include "engine/scene/Transform.h"

namespace sw {

// A list of transforms filled during play: empty after every load, whatever the designer put in.
class ListOfTransforms : public Asset {
  SW_TYPE(ListOfTransforms)
 public:
  std::vector<SceneRef<Transform>> List;
  std::vector<SceneRef<Transform>>* RuntimeList = nullptr;

  void onAfterLoad() override {
    RuntimeList = &List;
    List.clear();
  }
  nlohmann::ordered_json report() const override;
};

}  // namespace sw
