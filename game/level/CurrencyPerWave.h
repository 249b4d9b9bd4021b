#pragma once
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class IntVariable;
class FloatVariable;
class GameEvent;

// Pays the souls the designer set for each completed wave; wired to the wave-completed event.
class CurrencyPerWave : public Behaviour {
  SW_TYPE(CurrencyPerWave)
 public:
  struct Wave {
    SW_RECORD()
    std::string name;  // for the designer
    int value = 0;     // souls paid when that wave is completed
  };

  IntVariable* nextWaveNum = nullptr;
  std::vector<Wave> wave;
  FloatVariable* PlayerInGameCurrency = nullptr;
  GameEvent* UpdateCurrencyTextEvent = nullptr;

  // Pays for the wave just completed: the counter has already moved on to the next one.
  void AddCurrency();
};

}  // namespace sw
