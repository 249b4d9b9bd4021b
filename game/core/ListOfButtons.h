#pragma once
#include <vector>

#include "engine/content/Asset.h"
#include "engine/scene/GameObject.h"

namespace sw {

// A list of scene objects; RuntimeList names the very same list once loaded.
class ListOfButtons : public Asset {
  SW_TYPE(ListOfButtons)
 public:
  std::vector<GameObject*> List;
  std::vector<GameObject*>* RuntimeList = nullptr;

  void onAfterLoad() override { RuntimeList = &List; }
  void ClearList() { List.clear(); }
  nlohmann::ordered_json report() const override { return List.size(); }
};

}  // namespace sw
