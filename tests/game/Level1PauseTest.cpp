// Level1's pause screen, per-wave income and camera, as shipped.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/content/Content.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "game/level/PauseManager.h"
#include "platform/headless/SimRunner.h"

using namespace sw;

namespace {

std::unique_ptr<Content> shipped() { return Content::loadDirectory(std::string(SW_SOURCE_DIR) + "/content"); }

std::string runPauseScript() {
  auto c = shipped();
  SimOptions o;
  o.command = "sim";
  o.scene = "Level1";
  o.seconds = 55;
  o.seed = 7;
  o.inputFile = std::string(SW_SOURCE_DIR) + "/content/input/Level1-pause.txt";
  std::ostringstream out;
  SimRunner r(*c, o, out);
  EXPECT_EQ(r.run(), 0);
  return out.str();
}

// The position in `text` of each line in turn, each after the one before; npos once one is missing.
size_t inOrder(const std::string& text, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const auto& l : lines) {
    at = text.find(l, at);
    if (at == std::string::npos) return at;
  }
  return at;
}

TEST(Level1Pause, TheButtonPausesShowsThePageAndResumeCarriesOnWithIncomeEachWave) {
  std::string out = runPauseScript();
  EXPECT_NE(inOrder(out, {"] time scale 0\n", "] Canvas/PauseScreen shown\n",
                          "] time scale 1 after 3.000 s stopped\n", "] Canvas/PauseScreen hidden\n",
                          // A kill's soul, then the first wave's ten and the next tower bought.
                          "PlayerInGameCurrency = {\"Value\":10.0,\"RuntimeValue\":1.0}",
                          "Canvas/SoulsCounter/SoulsTxt: \"11\"", "] event WaveCompletedEvent\n",
                          "sound TowerSpawn"}),
            std::string::npos)
      << out;
  auto end = out.find_last_not_of('\n');
  auto rep = nlohmann::json::parse(out.substr(out.rfind('\n', end) + 1));
  EXPECT_EQ(rep["timeScale"], 1.0);
  EXPECT_EQ(rep["activeScene"], "Level1");
  // The walkers' three waves are over, before the archers' come: the reset, three towers, three
  // waves' income and a soul for each of the 17 kills.
  EXPECT_EQ(rep["assets"]["NextWave"]["RuntimeValue"], 3);
  EXPECT_EQ(rep["events"]["UpdateCurrency"], 7 + 17);
  EXPECT_TRUE(rep["analytics"].is_array());
  EXPECT_EQ(out, runPauseScript());
}

TEST(Level1Pause, TheCameraFollowsTheHeroInsideTheArenaAndStandsStillWhilePaused) {
  auto c = shipped();
  World w(c.get(), 7);
  w.system<Input>().setScreenSize({1280, 720});
  ASSERT_TRUE(w.loadSceneNow("Level1"));
  InputScript walk = InputScript::parse("0.1 joystick 1 0.2\n");
  GameObject* hero = w.findWithTag("Player");
  Transform& mount = w.findByName("CameraMount")->transform();
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      walk.feed(w, w.clock().unscaledTime());
      w.step(1.0f / 60);
    }
  };
  run(30);
  Vec3 h = hero->transform().position();
  ASSERT_LT(h.x, 6);
  EXPECT_NEAR(mount.position().x, h.x, 1e-4f);
  EXPECT_EQ(mount.position().y, 0);
  run(150);  // on to the east wall
  h = hero->transform().position();
  ASSERT_GT(h.x, 10);
  EXPECT_EQ(mount.position().x, 6);
  EXPECT_NEAR(mount.position().z, h.z, 1e-4f);

  w.findFirst<PauseManager>()->PauseGame();
  Vec3 cam = w.findWithTag("MainCamera")->transform().position();
  run(60);
  EXPECT_EQ(hero->transform().position(), h);
  EXPECT_EQ(w.findWithTag("MainCamera")->transform().position(), cam);
}

}  // namespace
