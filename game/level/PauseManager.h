#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace sw {

// Pause and resume with the pause screen shown while paused, for buttons to call.
class PauseManager : public Behaviour {
  SW_TYPE(PauseManager)
 public:
  GameObject* pauseScreen = nullptr;  // inactive while the game runs

  void PauseGame();
  void ResumeGame();
  // Keeps the time scale: a level restores it when it loads.
  void GoToScene(const std::string& level);

  // Whether the pause is this manager's own: the game is stopped and its screen is the one shown.
  bool showsPause() const;
};

}  // namespace sw
