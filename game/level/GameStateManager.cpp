/*
 * Pauses and resumes by setting the world's time scale to 0 or 1, and hands scene names to the
 * world to load. The delayed pause runs as a routine.
 */
#include "game/level/GameStateManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"

namespace sw {

void GameStateManager::PauseGameWithTimer(float seconds) {
  Log::info("pause game being called");
  startRoutine(PauseAfter(seconds));
}

// Nothing here cancels the wait: a ResumeGame call in the meantime does not prevent the pause.
Routine GameStateManager::PauseAfter(float seconds) {
  co_await waitSeconds(seconds);
  world().setTimeScale(0);
}

void GameStateManager::PauseGame() { world().setTimeScale(0); }

// Sets normal speed, whatever the scale was before the pause.
void GameStateManager::ResumeGame() { world().setTimeScale(1); }

void GameStateManager::GoToScene(const std::string& level) { world().loadScene(level); }

SW_REGISTER(GameStateManager, Behaviour) {
  t.method("PauseGameWithTimer", &GameStateManager::PauseGameWithTimer);
  t.method("PauseGame", &GameStateManager::PauseGame);
  t.method("ResumeGame", &GameStateManager::ResumeGame);
  t.method("GoToScene", &GameStateManager::GoToScene);
}

}  // namespace sw
