#pragma once
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Behaviour.h"

namespace sw {

// A holder with a fixed number of places for power-ups, filled in order.
class PowerupSlotManager : public Behaviour {
  SW_TYPE(PowerupSlotManager)
 public:
  struct Slots {
    SW_RECORD()
    Transform* slot = nullptr;
    bool slotted = false;
  };

  std::vector<Slots> slots;
  int powerupCount = 0;
  bool slotsFull = false;
  bool powerupAdded = false;

  // Into the first free slot; a full holder leaves the power-up where it is.
  void AddPowerupToSlot(Transform* powerup);
  // Whether `t` sits in one of the taken slots.
  bool isSlotted(const Transform& t) const;
};

}  // namespace sw
