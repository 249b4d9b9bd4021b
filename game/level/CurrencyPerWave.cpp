/*
 * Takes the income of the wave before the one the counter points at, adds it to a shared amount
 * and raises an event for the display. A missing variable or an index outside the list is logged
 * and pays nothing.
 */
#include "game/level/CurrencyPerWave.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/core/IntVariable.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

void CurrencyPerWave::AddCurrency() {
  if (!nextWaveNum || !PlayerInGameCurrency) {
    Log::error("CurrencyPerWave on " + gameObject().name() + ": no wave counter or souls to pay into");
    return;
  }
  // The counter is one ahead of the completed wave: at 3 the income is entry 2. At 0 the index is
  // -1, which the check below rejects.
  int i = nextWaveNum->RuntimeValue - 1;
  if (i < 0 || i >= static_cast<int>(wave.size())) {
    Log::error("CurrencyPerWave on " + gameObject().name() + ": no income for wave " + std::to_string(i) +
               " (" + std::to_string(wave.size()) + " entries); nothing paid");
    return;
  }
  PlayerInGameCurrency->RuntimeValue += static_cast<float>(wave[static_cast<size_t>(i)].value);
  // Raised after the amount has changed, so that a listener reads the new sum.
  if (UpdateCurrencyTextEvent) UpdateCurrencyTextEvent->Raise();
}

SW_REGISTER_RECORD(CurrencyPerWave::Wave, CurrencyPerWave_Wave, "CurrencyPerWave.Wave") {
  t.field("name", &CurrencyPerWave::Wave::name);
  t.field("value", &CurrencyPerWave::Wave::value).range(0, ranges::kAmount);
}

SW_REGISTER(CurrencyPerWave, Behaviour) {
  t.field("nextWaveNum", &CurrencyPerWave::nextWaveNum).range(0, ranges::kCount).required();
  t.field("wave", &CurrencyPerWave::wave);
  t.field("PlayerInGameCurrency", &CurrencyPerWave::PlayerInGameCurrency).range(0, ranges::kAmount).required();
  t.field("UpdateCurrencyTextEvent", &CurrencyPerWave::UpdateCurrencyTextEvent);
  t.method("AddCurrency", &CurrencyPerWave::AddCurrency);
}

}  // namespace sw
