/*
 * Parents each power-up it is given to the first free slot and counts them until the holder is
 * full. Its powerupAdded flag is what PowerupRotate waits for.
 */
#include "game/upgrades/PowerupSlotManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFieldTypes.h"

namespace sw {

void PowerupSlotManager::AddPowerupToSlot(Transform* powerup) {
  bool wasFull = slotsFull;
  // Raised ahead of the checks, so a call that places nothing still sets it.
  powerupAdded = true;
  if (wasFull) return;
  if (!powerup) {
    Log::error("PowerupSlotManager on " + gameObject().name() + ": no power-up to put in a slot");
    return;
  }
  for (Slots& s : slots) {
    if (s.slotted) continue;
    if (!s.slot) {
      Log::error("PowerupSlotManager on " + gameObject().name() + ": a free slot has no place");
      return;
    }
    powerup->setParent(s.slot, true);
    powerup->setPosition(s.slot->position());
    s.slotted = true;
    ++powerupCount;
    break;
  }
  // With three slots the third placement makes the count 3 and sets the flag, and later calls
  // return early.
  if (powerupCount >= static_cast<int>(slots.size())) slotsFull = true;
}

bool PowerupSlotManager::isSlotted(const Transform& t) const {
  // Only the direct parent counts: an object deeper below a slot is not slotted.
  for (const Slots& s : slots)
    if (s.slotted && s.slot && t.parent() == s.slot) return true;
  return false;
}

SW_REGISTER_RECORD(PowerupSlotManager::Slots, PowerupSlotManager_Slots, "PowerupSlotManager.Slots") {
  t.field("slot", &PowerupSlotManager::Slots::slot);
  t.field("slotted", &PowerupSlotManager::Slots::slotted);
}

SW_REGISTER(PowerupSlotManager, Behaviour) {
  t.field("slots", &PowerupSlotManager::slots);
  t.method("AddPowerupToSlot", &PowerupSlotManager::AddPowerupToSlot);
}

}  // namespace sw
