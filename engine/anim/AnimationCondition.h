#pragma once
#include <string>

#include "engine/reflect/TypeBuilder.h"

namespace sw {

// Holds while the animator's bool parameter has the given value (unset parameters are false).
struct AnimationCondition {
  SW_RECORD()
  std::string parameter;
  bool value = true;
};

}  // namespace sw
