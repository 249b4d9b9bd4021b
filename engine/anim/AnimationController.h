#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/AnimationTransition.h"
#include "engine/content/Asset.h"
#include "engine/reflect/TypeBuilder.h"

namespace sw {

// A data asset of named animation states and the bool-driven transitions between them. Shared by
// every animator that uses it; animators keep their own state and parameters.
class AnimationController : public Asset {
  SW_TYPE(AnimationController)
 public:
  std::vector<AnimationState> states;
  std::string defaultState;                      // empty: the first state
  std::vector<AnimationTransition> transitions;  // tried in this order, the first that holds wins

  // -1 when no state has this name.
  int findState(std::string_view name) const;
  int defaultStateIndex() const;
  bool tints() const;

  // Checks the data and fills in state lengths; throws LoadError naming the fault.
  void onAfterLoad() override;
};

}  // namespace sw
