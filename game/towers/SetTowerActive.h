#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

// A marker the loadout screen's objects carry; it does nothing by itself.
class SetTowerActive : public Behaviour {
  SW_TYPE(SetTowerActive)
};

}  // namespace sw
