#pragma once
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace sw {

class BoolVariableList;
class PageScroller;

// The main menu: one page shown at a time, the level pages with a cover over each locked level,
// and the buttons that load a level or end the game.
class MenuManager : public Behaviour {
  SW_TYPE(MenuManager)
 public:
  GameObject* mainMenuScreen = nullptr;
  GameObject* settingsScreen = nullptr;
  GameObject* creditsScreen = nullptr;
  GameObject* audioSettingsScreen = nullptr;
  BoolVariableList* unlockedLevels = nullptr;
  std::vector<GameObject*> lockedLevelOverlay;
  PageScroller* levelScroller = nullptr;

  void GoToMainMenu() { show(mainMenuScreen); }
  void GoToSettings() { show(settingsScreen); }
  void GoToCredits() { show(creditsScreen); }
  void GoToAudioSettings() { show(audioSettingsScreen); }
  void GoToScene(const std::string& level);
  void QuitGame();

 protected:
  void onCreate() override;

 private:
  void show(GameObject* page);
};

}  // namespace sw
