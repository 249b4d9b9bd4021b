#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

// Marks the object that shows the hero's heal numbers; it does nothing itself.
class PlayerHealFloatingTxt : public Behaviour {
  SW_TYPE(PlayerHealFloatingTxt)
};

}  // namespace sw
