/*
 * Stops or restarts game time and switches the pause screen along with it. showsPause uses both to
 * tell this pause from a time scale of 0 set by other code.
 */
#include "game/level/PauseManager.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"

namespace sw {

void PauseManager::PauseGame() {
  world().setTimeScale(0);
  if (pauseScreen) pauseScreen->setActive(true);
}

void PauseManager::ResumeGame() {
  world().setTimeScale(1);
  if (pauseScreen) pauseScreen->setActive(false);
}

void PauseManager::GoToScene(const std::string& level) { world().loadScene(level); }

bool PauseManager::showsPause() const {
  // activeInHierarchy also rules out a screen that is switched on under an inactive parent.
  return world().timeScale() == 0 && pauseScreen && pauseScreen->activeInHierarchy();
}

SW_REGISTER(PauseManager, Behaviour) {
  t.field("pauseScreen", &PauseManager::pauseScreen).required();
  t.method("PauseGame", &PauseManager::PauseGame);
  t.method("ResumeGame", &PauseManager::ResumeGame);
  t.method("GoToScene", &PauseManager::GoToScene);
}

}  // namespace sw
