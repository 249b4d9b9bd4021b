#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

// Marks the hero as the one who carries the souls; it holds nothing and does nothing.
class PlayerCurrencyManager : public Behaviour {
  SW_TYPE(PlayerCurrencyManager)
};

}  // namespace sw
