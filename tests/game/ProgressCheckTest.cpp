/*
 * Feeds a small made-up project to the progress checker and compares its three warnings word for
 * word, in the order the objects stand in the scene. The shipped content folder then goes through
 * the same checker and has to come back with no warning, so a bad index in the real levels fails
 * here too.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "platform/headless/ProgressCheck.h"

using namespace sw;

namespace {

TEST(ProgressCheck, NamesEveryIndexOutsideTheUnlockList) {
  // Levels has three entries. The save manager's 2 and 3 pass and its 9 is reported, while a
  // spawner's currentLevel passes at 2 and is reported at 3, so the two fields do not share one
  // upper limit.
  auto content = Content::fromFiles({
      {"assets/a.json", R"({"assets": [{"name": "Souls", "kind": "FloatVariable"}, {"name": "N", "kind": "IntVariable"},
        {"name": "Active", "kind": "FloatVariable"},
        {"name": "Levels", "kind": "BoolVariableList", "boolList": [{"levelName": "A"}, {"levelName": "B"}, {"levelName": "C"}]}]})"},
      {"scenes/Menu.json", R"({"objects": [
        {"name": "Saver", "components": [{"type": "GameSaveManager", "unlockedLevels": "Levels", "playerCurrency": "Souls",
          "levelNeededUnlockedFor4Souls": 2, "levelNeededUnlockedFor6Souls": 3, "levelNeededUnlockedFor8Souls": 9}]},
        {"name": "Cover"}, {"name": "Screen"},
        {"name": "Menu", "components": [{"type": "MenuManager", "mainMenuScreen": "Screen", "unlockedLevels": "Levels",
          "lockedLevelOverlay": ["Cover", "Cover"]}]},
        {"name": "Fine", "components": [{"type": "WaveSpawner", "waves": [{"name": "W", "enemy": []}], "nextWaveNum": "N",
          "NumberOfActiveEnemies": "Active", "unlockedLevels": "Levels", "currentLevel": 2}]},
        {"name": "Spawner", "components": [{"type": "WaveSpawner", "waves": [{"name": "W", "enemy": []}], "nextWaveNum": "N",
          "NumberOfActiveEnemies": "Active", "unlockedLevels": "Levels", "currentLevel": 3}]}]})"},
  });
  auto w = ProgressCheck::warnings(*content);
  // Stops the test on a wrong count, since the lines below index three entries.
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0], "scene Menu, object Saver: GameSaveManager.levelNeededUnlockedFor8Souls is level 9 of a list of 3, so it never counts");
  EXPECT_EQ(w[1], "scene Menu, object Menu: MenuManager.lockedLevelOverlay has 2 covers for 3 levels; the levels without one get no page");
  EXPECT_EQ(w[2], "scene Menu, object Spawner: WaveSpawner.currentLevel 3 is outside the unlock list of 3, so winning unlocks nothing");

  auto shipped = Content::loadDirectory(std::string(SW_SOURCE_DIR) + "/content");
  EXPECT_EQ(ProgressCheck::warnings(*shipped), std::vector<std::string>{});
}

}  // namespace
