#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace sw {

// Pause, resume and scene change for buttons and event responses to call; the game's code calls
// none of them.
class GameStateManager : public Behaviour {
  SW_TYPE(GameStateManager)
 public:
  // Pauses after `seconds` of game time; a game already paused never gets there.
  void PauseGameWithTimer(float seconds);
  void PauseGame();
  void ResumeGame();
  // Keeps the time scale: a level restores it when it loads.
  void GoToScene(const std::string& level);

 private:
  Routine PauseAfter(float seconds);
};

}  // namespace sw
