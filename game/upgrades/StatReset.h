#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"

namespace sw {

class FloatVariable;

// Puts the numbers that upgrades raise back to the designer's values when a level loads: assets
// keep their working values across scenes, and a replayed level starts without the last run's
// upgrades.
class StatReset : public Behaviour {
  SW_TYPE(StatReset)
 public:
  std::vector<FloatVariable*> stats;

 protected:
  void onEnable() override;
};

}  // namespace sw
