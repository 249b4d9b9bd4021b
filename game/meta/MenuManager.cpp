/*
 * Prepares the main menu from the saved unlock list and switches between its pages. onCreate
 * settles the list first, from the file or from a first-level-only default, and then derives the
 * covers and the starting page from it. The registered methods let buttons call the page switches,
 * the scene load and the quit by name.
 */
#include "game/meta/MenuManager.h"

#include "engine/app/App.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "engine/ui/PageScroller.h"
#include "game/core/BoolVariableList.h"
#include "game/meta/GameSaveManager.h"

namespace sw {

// Needs GameSaveManager::instance to be set already; without it the saved progress is not read.
void MenuManager::onCreate() {
  if (!unlockedLevels) return;
  auto& list = unlockedLevels->boolList;
  GameSaveManager* saver = GameSaveManager::instance.get();
  if (!saver) Log::error("MenuManager: no GameSaveManager; the menu shows the first level only");
  if (!saver || !saver->DoesSaveFileExist("unlockedLevels")) {
    // With no file the list may still hold other locks in memory, so it is reset to the first
    // level alone.
    for (auto& e : list) e.locked = true;
    if (!list.empty()) list[0].locked = false;
  }
  // A file that cannot be read leaves the list unchanged, and the menu then shows what the asset
  // holds.
  if (saver) saver->LoadGame(*unlockedLevels, "unlockedLevels");

  // Ends as the index of the last unlocked level that has a place in lockedLevelOverlay. For
  // unlocked, unlocked, locked it is 1, so the scroller opens on the second page; -1 leaves the
  // scroller alone.
  int start = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    // A level without a cover has no page either; `check` reports the shortfall.
    if (i >= lockedLevelOverlay.size()) break;
    if (GameObject* cover = lockedLevelOverlay[i]) cover->setActive(list[i].locked);
    if (!list[i].locked) start = static_cast<int>(i);
  }
  if (start >= 0 && levelScroller) {
    levelScroller->startingPage = start;
    levelScroller->setPage(start);
  }
}

void MenuManager::show(GameObject* page) {
  // Shown first, then the rest hidden.
  if (page) page->setActive(true);
  // The page itself is skipped, and pages not set in the scene are passed over.
  for (GameObject* other : {mainMenuScreen, settingsScreen, creditsScreen, audioSettingsScreen})
    if (other && other != page) other->setActive(false);
}

void MenuManager::GoToScene(const std::string& level) { world().loadScene(level); }

void MenuManager::QuitGame() { world().system<App>().quit(); }

SW_REGISTER(MenuManager, Behaviour) {
  t.field("mainMenuScreen", &MenuManager::mainMenuScreen).required();
  t.field("settingsScreen", &MenuManager::settingsScreen);
  t.field("creditsScreen", &MenuManager::creditsScreen);
  t.field("audioSettingsScreen", &MenuManager::audioSettingsScreen);
  t.field("unlockedLevels", &MenuManager::unlockedLevels).required();
  t.field("lockedLevelOverlay", &MenuManager::lockedLevelOverlay);
  t.field("levelScroller", &MenuManager::levelScroller);
  t.method("GoToMainMenu", &MenuManager::GoToMainMenu);
  t.method("GoToSettings", &MenuManager::GoToSettings);
  t.method("GoToCredits", &MenuManager::GoToCredits);
  t.method("GoToAudioSettings", &MenuManager::GoToAudioSettings);
  t.method("GoToScene", &MenuManager::GoToScene);
  t.method("QuitGame", &MenuManager::QuitGame);
}

}  // namespace sw
