#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

// One of the loadout's three slots: whether a tower kind is equipped in it.
class TowerSlots : public Behaviour {
  SW_TYPE(TowerSlots)
 public:
  bool slotEquiped = false;
};

}  // namespace sw
