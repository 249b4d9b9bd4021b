/*
 * Checks how stopping and restarting game time affects a level: delayed pauses, the pause screen,
 * wave timing and scene changes, with a check of the camera shake at the end. Each test loads a
 * small level afresh, calls its components or clicks its button, advances the world in
 * quarter-second frames and reads the time scale that the pausing components share. Frames still
 * run at a time scale of 0, but waits in game time don't move on.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/core/FloatVariable.h"
#include "game/core/IntVariable.h"
#include "game/level/GameStateManager.h"
#include "game/level/PauseManager.h"
#include "game/level/WaveSpawner.h"
#include "game/meta/LoadScene.h"
#include "game/presentation/CameraShake.h"

using namespace sw;
using namespace sw::test;

namespace {

// The spawner gets one wave of two walkers, a second apart, after a wait of two seconds; the pause
// test counts its frames from these numbers. Other.json is the second scene that the scene-change
// test goes to.
std::map<std::string, std::string> files() {
  auto f = smallLevel(R"({"name": "Shaky", "kind": "AnimationController", "defaultState": "Still",
       "states": [{"name": "Still", "loop": true}, {"name": "Shake", "length": 0.4}]})",
                      R"(
      {"name": "Spawner", "components": [{"type": "WaveSpawner", "waves": [{"name": "One", "enemy": ["Walker", "Walker"], "rate": 1}],
        "nextWaveNum": "NextWave", "NumberOfActiveEnemies": "ActiveEnemies", "timeBeforeFirstWave": 2}]},
      {"name": "State", "components": [{"type": "GameStateManager"}, {"type": "LoadScene"}]},
      {"name": "Pause", "components": [{"type": "PauseManager", "pauseScreen": "Canvas/PauseScreen"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "PauseButton", "components": [{"type": "UIRect"}, {"type": "Button",
          "onClick": [{"target": "Pause", "call": "PauseManager.PauseGame"}]}]},
        {"name": "PauseScreen", "active": false, "components": [{"type": "UIRect"}]}
      ]},
      {"name": "Cam", "components": [{"type": "Animator", "controller": "Shaky"}, {"type": "CameraShake", "camAnim": "Cam"}]}
)");
  f["scenes/Other.json"] = R"({"objects": [{"name": "Nothing"}]})";
  return f;
}

struct Level : GameWorld {
  Level() : GameWorld(files()) { world->loadSceneNow("Level"); }
  GameStateManager& state() { return *object("State").getComponent<GameStateManager>(); }
  PauseManager& pause() { return *object("Pause").getComponent<PauseManager>(); }
  WaveSpawner& spawner() { return *object("Spawner").getComponent<WaveSpawner>(); }
  bool screenShown() { return object("PauseScreen").activeSelf(); }
  int walkersOut() {
    std::vector<GameObject*> out;
    world->findAllWithTag("Walker", out);
    return static_cast<int>(out.size());
  }
};

// Two frames of 0.25 s make up the 0.5 s exactly, so the second frame stops time and the first
// doesn't.
TEST(GameState, DelayedPauseLogsAtOnceAndStopsTimeAfterItsGameTime) {
  Level l;
  LogCapture log;
  l.state().PauseGameWithTimer(0.5f);
  EXPECT_TRUE(log.contains("pause game being called"));
  l.steps(1, 0.25f);
  EXPECT_EQ(l.world->timeScale(), 1);
  l.steps(1, 0.25f);
  EXPECT_EQ(l.world->timeScale(), 0);
}

TEST(GameState, DelayedPauseOfAStoppedGameWaitsForTimeToRunAgain) {
  Level l;
  LogCapture log;
  l.state().PauseGame();
  l.state().PauseGameWithTimer(0.5f);
  // Five seconds of frames, ten times the wait, count for nothing while time is stopped.
  l.steps(20, 0.25f);
  l.state().ResumeGame();
  l.steps(1, 0.25f);
  EXPECT_EQ(l.world->timeScale(), 1);  // the wait has only now begun to run
  l.steps(1, 0.25f);
  EXPECT_EQ(l.world->timeScale(), 0);
}

TEST(GameState, PauseScreenShowsWhilePausedAndTheSpawnersWaitsResumeWhereTheyStopped) {
  Level l;
  l.steps(4, 0.25f);  // one second of the two before the wave
  // The click reaches PauseManager.PauseGame through the button's onClick entry, so the scene's
  // wiring is tested too.
  l.object("PauseButton").getComponent<Button>()->click();
  EXPECT_EQ(l.world->timeScale(), 0);
  EXPECT_TRUE(l.screenShown());
  EXPECT_TRUE(l.pause().showsPause());
  float countdown = l.spawner().waveCountdown();
  // These frames would make ten seconds if time ran, far past the one second left before the wave.
  l.steps(40, 0.25f);
  EXPECT_EQ(l.spawner().waveCountdown(), countdown);
  EXPECT_EQ(l.walkersOut(), 0);

  l.pause().ResumeGame();
  EXPECT_EQ(l.world->timeScale(), 1);
  EXPECT_FALSE(l.screenShown());
  l.steps(5, 0.25f);  // the countdown's last second and the frame that starts the wave
  ASSERT_EQ(l.walkersOut(), 1);

  // Paused between two spawns: the second still comes one second of game time after the first.
  l.steps(2, 0.25f);
  // Half a second of game time has passed since the first walker. After the pause one frame makes
  // 0.75 s, still with one walker, and the next completes the second and brings the other.
  l.pause().PauseGame();
  l.steps(40, 0.25f);
  EXPECT_EQ(l.walkersOut(), 1);
  l.pause().ResumeGame();
  l.steps(1, 0.25f);
  EXPECT_EQ(l.walkersOut(), 1);
  l.steps(1, 0.25f);
  EXPECT_EQ(l.walkersOut(), 2);
}

// showsPause tells of the pause screen's own pause, not of whether time is stopped.
TEST(GameState, AnotherPauseIsNotThePauseScreens) {
  Level l;
  l.state().PauseGame();  // as a death or a level-up does
  EXPECT_FALSE(l.pause().showsPause());
  l.pause().PauseGame();
  l.pause().PauseGame();  // harmless twice
  EXPECT_TRUE(l.pause().showsPause());
  // Pauses aren't counted against resumes: three calls stopped the time, and two are enough to run
  // it again.
  l.pause().ResumeGame();
  l.pause().ResumeGame();
  EXPECT_FALSE(l.pause().showsPause());
  EXPECT_EQ(l.world->timeScale(), 1);
}

// The two managers carry the stopped time into the new scene, while LoadScene sets it running. The
// load itself goes through in one frame at a time scale of 0, so it doesn't wait on game time.
TEST(GameState, SceneChangesKeepTheTimeScaleExceptThroughTheLoader) {
  struct Case {
    const char* how;
    float expected;
  } cases[] = {{"GameStateManager", 0}, {"PauseManager", 0}, {"LoadScene", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Level l;
    l.pause().PauseGame();
    // A std::string, because == on two char pointers would compare addresses and not text.
    std::string how = c.how;
    if (how == "GameStateManager") l.state().GoToScene("Other");
    if (how == "PauseManager") l.pause().GoToScene("Other");
    if (how == "LoadScene") l.object("State").getComponent<LoadScene>()->GoToScene("Other");
    EXPECT_EQ(l.world->activeSceneName(), "Level");  // the load waits for the end of the frame
    l.steps(1, 0.25f);
    EXPECT_EQ(l.world->activeSceneName(), "Other");
    EXPECT_EQ(l.world->timeScale(), c.expected);
  }
}

TEST(GameState, UnknownSceneIsReportedAndTheLevelStays) {
  Level l;
  LogCapture log;
  l.state().GoToScene("Nowhere");
  l.steps(1, 0.25f);
  EXPECT_EQ(l.world->activeSceneName(), "Level");
  EXPECT_NE(l.world->findByName("Spawner"), nullptr);
  bool reported = false;
  // The |= keeps an earlier match, so the error may stand anywhere among the captured lines.
  for (auto& line : log.lines()) reported |= line.level == LogLevel::Error && line.text.find("Nowhere") != std::string::npos;
  EXPECT_TRUE(reported);
}

// No frame runs between the call and the check, so CamShake has to switch the state at once.
TEST(GameState, CameraShakePlaysShake) {
  Level l;
  auto* anim = l.object("Cam").getComponent<Animator>();
  EXPECT_EQ(anim->stateName(), "Still");
  l.object("Cam").getComponent<CameraShake>()->CamShake();
  EXPECT_EQ(anim->stateName(), "Shake");
}

}  // namespace
