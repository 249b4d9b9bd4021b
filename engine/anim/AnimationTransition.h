#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationCondition.h"
#include "engine/reflect/TypeBuilder.h"

namespace sw {

// Moves the animator from `from` (empty or "*": any state) to `to` once every condition holds:
// `parameter` == `value` if a parameter is named, each of `conditions`, and with `atEnd` the
// current non-looping state having played to its end. A transition never restarts the state it
// leads to while that state is playing.
struct AnimationTransition {
  SW_RECORD()
  std::string from;
  std::string to;
  std::string parameter;
  bool value = true;
  std::vector<AnimationCondition> conditions;
  bool atEnd = false;
  // The two states' indices, found once the controller has loaded (-1 before).
  int fromIndex = -1;
  int toIndex = -1;

  bool fromAnyState() const { return from.empty() || from == "*"; }
};

}  // namespace sw
