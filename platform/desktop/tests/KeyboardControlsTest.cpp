/*
 * Drives KeyboardControls against a real World, once with the game's Level1 scene and once with a
 * scene holding a single bare object. Escape may stop and restart time just when the pause screen
 * goes with it.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/scene/World.h"
#include "game/level/GameStateManager.h"
#include "game/level/PauseManager.h"
#include "platform/controls/KeyboardControls.h"

using namespace sw;

namespace {

TEST(KeyboardControls, EscapeOpensAndClosesThePauseScreenButLeavesOtherStopsAlone) {
  auto content = Content::loadDirectory(std::string(SW_SOURCE_DIR) + "/content");
  World w(content.get());
  ASSERT_TRUE(w.loadSceneNow("Level1"));
  w.step(1.0f / 60);
  KeyboardControls keys;
  GameObject* screen = w.findByName("PauseScreen");
  ASSERT_NE(screen, nullptr);
  // The step after each press lets any work left for the next frame run before the checks.
  auto escape = [&] {
    keys.keyDown(w, Key::Escape);
    keys.keyUp(w, Key::Escape);
    w.step(1.0f / 60);
  };
  escape();
  EXPECT_EQ(w.timeScale(), 0);
  EXPECT_TRUE(screen->activeSelf());
  escape();
  EXPECT_EQ(w.timeScale(), 1);
  EXPECT_FALSE(screen->activeSelf());

  // A stop made elsewhere (a death, a level-up choice) is not Escape's to lift.
  w.findFirst<GameStateManager>()->PauseGame();
  // Time is stopped but the screen is hidden, so a toggle that looked at the time scale alone
  // would resume the level here.
  escape();
  EXPECT_EQ(w.timeScale(), 0);
  EXPECT_FALSE(screen->activeSelf());
}

TEST(KeyboardControls, EscapeWithoutAPauseManagerDoesNothing) {
  auto content = Content::fromFiles({{"scenes/Empty.json", R"({"objects": [{"name": "Nothing"}]})"}});
  World w(content.get());
  ASSERT_TRUE(w.loadSceneNow("Empty"));
  KeyboardControls keys;
  keys.keyDown(w, Key::Escape);
  EXPECT_EQ(w.timeScale(), 1);
}

}  // namespace
