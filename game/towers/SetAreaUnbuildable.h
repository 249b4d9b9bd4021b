#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

// On a ground square: whether a tower has been built on it. The mark outlives the tower, so a
// square whose tower fell stays taken for the rest of the level.
class SetAreaUnbuildable : public Behaviour {
  SW_TYPE(SetAreaUnbuildable)
 public:
  bool _hasAreaBeenBuiltOn = false;
};

}  // namespace sw
