#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"

namespace sw {

class FloatVariable;
class IntVariable;
class GameEvent;

// Turns gathered experience into hero levels by the designer's table of thresholds, carrying the
// excess over, one level a frame.
class PlayerExpManager : public Behaviour {
  SW_TYPE(PlayerExpManager)
 public:
  // Entry i: the experience needed to rise from level i to level i + 1.
  std::vector<FloatVariable*> _playerExpNeededToLvl;
  FloatVariable* currentExp = nullptr;
  FloatVariable* MaxExp = nullptr;     // the current level's threshold, for the bar
  IntVariable* _playerLvl = nullptr;   // its Value is the level; 0 to start with
  GameEvent* PlayerLeveldUp = nullptr;  // before the level changes
  GameEvent* ExpIncreased = nullptr;    // after it

  void LevelPlayerUp();
  // Whether the table has a threshold for the current level.
  bool canLevel() const;

 protected:
  void onCreate() override;
  void onUpdate() override;
};

}  // namespace sw
