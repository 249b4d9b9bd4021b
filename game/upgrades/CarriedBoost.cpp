/*
 * Checks every frame whether its object sits in a holder's slot, and applies or takes back the
 * multiplier when the answer changes. applied_ pairs the two steps, so the stat is not multiplied
 * again while the boost stays slotted.
 */
#include "game/upgrades/CarriedBoost.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/reflect/FieldRanges.h"
#include "game/core/FloatVariable.h"
#include "game/upgrades/PowerupSlotManager.h"

namespace sw {

void CarriedBoost::onUpdate() {
  Transform* parent = transform().parent();
  auto* holder = parent ? parent->gameObject().getComponentInParent<PowerupSlotManager>() : nullptr;
  if (holder && !holder->isSlotted(transform()) && parent != askedUnder_) {
    askedUnder_ = parent;  // a full holder is asked once, not every frame
    holder->AddPowerupToSlot(&transform());
  }
  // Asked again after the request above, so a slot granted just now takes effect in the same
  // frame.
  bool inSlot = holder && holder->isSlotted(transform());
  if (inSlot && !applied_)
    Apply();
  else if (!inSlot && applied_)
    Restore();
}

void CarriedBoost::onDisable() {
  if (applied_) Restore();
}

void CarriedBoost::Apply() {
  if (!stat) return;
  before_ = stat->RuntimeValue;
  stat->RuntimeValue *= multiplier;
  set_ = stat->RuntimeValue;
  applied_ = true;
}

// With a stat of 10 and a multiplier of 1.5, before_ is 10 and set_ is 15. Left alone, the stat
// returns to 10; if something else brought it to 18 meanwhile, taking off 5 leaves 13.
void CarriedBoost::Restore() {
  applied_ = false;
  if (!stat) return;
  // Exactly the old value when nobody else changed it meanwhile; otherwise only this boost's part.
  if (stat->RuntimeValue == set_)
    stat->RuntimeValue = before_;
  else
    stat->RuntimeValue -= set_ - before_;
}

SW_REGISTER(CarriedBoost, Behaviour) {
  t.field("stat", &CarriedBoost::stat).range(-ranges::kAmount, ranges::kAmount).required();
  t.field("multiplier", &CarriedBoost::multiplier).range(0.05, 20);
}

}  // namespace sw
