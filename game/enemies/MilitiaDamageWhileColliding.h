#pragma once
#include "game/enemies/BarbarianDamageWhileColliding.h"

namespace sw {

// The militia's contact damage: it strikes, stops and walks on just as the plain walker does.
class MilitiaDamageWhileColliding : public BarbarianDamageWhileColliding {
  SW_TYPE(MilitiaDamageWhileColliding)
};

}  // namespace sw
