#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace sw {

class TextLabel;
class IntVariable;

// Shows the hero's level as the player counts it: the first level is level `firstShownAs`.
// Listeners of the level-up event call UpdateText.
class PlayerLevelText : public Behaviour {
  SW_TYPE(PlayerLevelText)
 public:
  TextLabel* TextToUpdate = nullptr;
  IntVariable* PlayerLevel = nullptr;  // its Value is the level, from 0
  std::string prefix;
  int firstShownAs = 1;

  void UpdateText();

 protected:
  void onStart() override { UpdateText(); }
};

}  // namespace sw
