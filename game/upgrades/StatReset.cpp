/*
 * Copies Value over RuntimeValue for each listed variable when enabled, which discards what
 * StatBoost changed; null entries are skipped.
 */
#include "game/upgrades/StatReset.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/FieldRanges.h"
#include "game/core/FloatVariable.h"

namespace sw {

void StatReset::onEnable() {
  for (FloatVariable* s : stats)
    if (s) s->RuntimeValue = s->Value;
}

SW_REGISTER(StatReset, Behaviour) { t.field("stats", &StatReset::stats).range(-ranges::kAmount, ranges::kAmount).nonEmpty(); }

}  // namespace sw
