// What the headless runner's trace tells of a run besides values and texts.
#include <gtest/gtest.h>

#include <sstream>

#include "GameFixture.h"
#include "engine/app/Analytics.h"
#include "game/audio/SFXAudioManager.h"
#include "game/level/PauseManager.h"
#include "platform/headless/PlayWatch.h"

using namespace sw;
using namespace sw::test;

namespace {

// Hud and PauseScreen sit directly under the canvas and Deep one level lower, which lets a test
// tell a page from a deeper object. Both sounds use the same clip, so the trace has to go by the
// sound's name.
const std::map<std::string, std::string> kFiles = {
    {"assets/sounds.json", R"({"assets": [
      {"name": "Beep", "kind": "AudioClip", "duration": 0.5, "layers": [{"wave": "Square", "startFrequency": 440}]}
    ]})"},
    {"scenes/Level.json", R"({"objects": [
      {"name": "Sfx", "components": [{"type": "SFXAudioManager", "sounds": [
        {"name": "Victory", "clip": "Beep"}, {"name": "Defeat", "clip": "Beep"}]}]},
      {"name": "Pause", "components": [{"type": "PauseManager", "pauseScreen": "Canvas/PauseScreen"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Hud", "children": [{"name": "Deep", "active": false}]},
        {"name": "PauseScreen", "active": false}]}
    ]})"},
};

struct Watched : GameWorld {
  PlayWatch watch;
  std::ostringstream out;
  Watched() : GameWorld(kFiles) {
    world->loadSceneNow("Level");
    step();
  }
  // The text is cleared before each trace, so the result holds the news of this one frame only.
  std::string step() {
    world->step(0.5f);
    out.str("");
    watch.trace(*world, out, "> ");
    return out.str();
  }
};

TEST(PlayWatch, TellsTimeScaleSoundsAnalyticsAndPages) {
  Watched w;
  EXPECT_EQ(w.out.str(), "");  // the layout a scene starts with is not news
  auto* pause = w.object("Pause").getComponent<PauseManager>();
  pause->PauseGame();
  SFXAudioManager::instance->Play("Defeat");
  // The same sound twice in one frame must give two lines, so looking only at whether it is
  // playing would not do.
  SFXAudioManager::instance->Play("Defeat");
  w.object("Deep").setActive(true);  // not a page: not right under the canvas
  w.world->system<Analytics>().customEvent("Player Died", {{"Level", 1}});
  // Lines are grouped by kind, not by order of calls: the page comes last although the pause came
  // first.
  EXPECT_EQ(w.step(),
            "> time scale 0\n"
            "> sound Defeat\n"
            "> sound Defeat\n"
            "> analytics Player Died {\"Level\":1}\n"
            "> Canvas/PauseScreen shown\n");
  EXPECT_EQ(w.step(), "");
  EXPECT_EQ(w.step(), "");
  pause->ResumeGame();  // three frames of half a second after the stop was seen
  SFXAudioManager::instance->Play("Victory");
  EXPECT_EQ(w.step(),
            "> time scale 1 after 1.500 s stopped\n"
            "> sound Victory\n"
            "> Canvas/PauseScreen hidden\n");

  // The list is read from the world, so an event already traced is still in it.
  auto list = PlayWatch::analytics(*w.world);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["event"], "Player Died");
  EXPECT_EQ(list[0]["data"]["Level"], 1);
}

TEST(PlayWatch, ASceneLoadedAnewCountsItsOwnSounds) {
  Watched w;
  SFXAudioManager::instance->Play("Victory");
  w.step();
  w.world->loadSceneNow("Level");
  // This step lets the watch meet the new scene. Were the old count of 1 kept, the first play here
  // would also make 1 and pass for no news.
  w.step();
  SFXAudioManager::instance->Play("Victory");
  EXPECT_EQ(w.step(), "> sound Victory\n");
}

}  // namespace
