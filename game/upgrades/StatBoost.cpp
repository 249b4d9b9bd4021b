/*
 * Adds to or multiplies the RuntimeValue of a FloatVariable and clamps the result. The variable's
 * Value stays untouched, which is what lets StatReset undo the change.
 */
#include "game/upgrades/StatBoost.h"

#include <algorithm>

#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/FieldRanges.h"
#include "game/core/FloatVariable.h"

namespace sw {

void StatBoost::Apply() {
  if (!target) {
    Log::error("StatBoost on " + gameObject().name() + ": no number to change");
    return;
  }
  float v = kind == BoostKind::Add ? target->RuntimeValue + amount : target->RuntimeValue * amount;
  // std::clamp requires a low bound no greater than the high one, so lowest is cut to highest:
  // with lowest 10 and highest 5, the result is 5.
  target->RuntimeValue = std::clamp(v, std::min(lowest, highest), highest);
}

SW_REGISTER(StatBoost, Behaviour) {
  t.field("target", &StatBoost::target).range(-ranges::kAmount, ranges::kAmount).required();
  t.field("kind", &StatBoost::kind);
  t.field("amount", &StatBoost::amount).range(-1000, 1000);
  t.field("lowest", &StatBoost::lowest).range(-1000000, 1000000);
  t.field("highest", &StatBoost::highest).range(-1000000, 1000000);
  t.method("Apply", &StatBoost::Apply);
}

}  // namespace sw
