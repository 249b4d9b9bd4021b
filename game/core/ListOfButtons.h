#pragma once
#include <vector>

#include "engine/content/Asset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRef.h"

namespace sw {

// A list of scene objects. Level data names them by path in the scene given beside the list; each
// reads as its object while that scene is loaded. RuntimeList names the very same list once loaded.
class ListOfButtons : public Asset {
  SW_TYPE(ListOfButtons)
 public:
  std::vector<SceneRef<GameObject>> List;
  std::vector<SceneRef<GameObject>>* RuntimeList = nullptr;

  void onAfterLoad() override { RuntimeList = &List; }
  void ClearList() { List.clear(); }
  nlohmann::ordered_json report() const override;
};

}  // namespace sw
