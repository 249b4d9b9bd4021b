#pragma once
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/reflect/TypeBuilder.h"

namespace sw {

// One level of the unlock list.
struct boolListWithStringName {
  SW_RECORD()
  std::string levelName;
  bool locked = false;
};

// The level-unlock list, one entry per level in menu order.
class BoolVariableList : public Asset {
  SW_TYPE(BoolVariableList)
 public:
  std::vector<boolListWithStringName> boolList;
  nlohmann::ordered_json report() const override;
};

}  // namespace sw
