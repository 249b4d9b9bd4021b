/*
 * Steps a small level frame by frame and watches WaveSpawner go from countdown to spawning, to
 * waiting for the enemies to die, and on to the next wave or the end. The spawner, the level's
 * reset and the tests share the NextWave and ActiveEnemies assets, so a test can steer the spawner
 * by writing to them. Walkers come from a pool and are counted by tag. Most checks depend on the
 * exact frame, so step sizes and frame counts matter.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/anim/Animator.h"
#include "engine/ui/TextLabel.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/core/IntVariable.h"
#include "game/level/ObjectPooler.h"
#include "game/level/WaveSpawner.h"

using namespace sw;
using namespace sw::test;

namespace {

// Splices waves in as the JSON value of that field. The text in extra follows the last field
// directly, so it must begin with a comma. The pool holds three Walkers, enough for the largest
// wave used here.
std::map<std::string, std::string> levelFiles(const std::string& waves, const std::string& extra = "") {
  return {
      {"project.json", R"({"tags": ["SpawnPoints", "Walker"]})"},
      {"assets/level.json", R"({"assets": [
        {"name": "NextWave", "kind": "IntVariable", "Value": 0},
        {"name": "ActiveEnemies", "kind": "FloatVariable", "Value": 0},
        {"name": "Souls", "kind": "FloatVariable", "Value": 0},
        {"name": "Invincible", "kind": "BoolVariable"},
        {"name": "UpdateCurrency", "kind": "GameEvent"},
        {"name": "WaveCompleted", "kind": "GameEvent"},
        {"name": "Pulse", "kind": "AnimationController", "defaultState": "Idle",
         "states": [{"name": "Idle", "loop": true}, {"name": "TextScaleFX", "length": 0.3}]}
      ]})"},
      {"templates/Walker.json", R"({"name": "Walker", "tag": "Walker"})"},
      {"scenes/Level.json", R"({"objects": [
        {"name": "Reset", "components": [{"type": "ResetSO", "ActiveEnemies": "ActiveEnemies", "nextWave": "NextWave",
          "playerInGameCurrency": "Souls", "isPlayerInvincible": "Invincible", "UpdateCurrency": "UpdateCurrency"}]},
        {"name": "Pool", "components": [{"type": "ObjectPooler", "_itemsToPool": [{"_amountToPool": 3, "_objectToPool": "Walker"}]}]},
        {"name": "SpawnA", "tag": "SpawnPoints", "position": [0, 1, 0]},
        {"name": "SpawnB", "tag": "SpawnPoints", "position": [10, 1, 5]},
        {"name": "Counter", "components": [{"type": "TextLabel"}, {"type": "Animator", "controller": "Pulse"}]},
        {"name": "Title", "components": [{"type": "TextLabel"}]},
        {"name": "Prompt"},
        {"name": "Spawner", "components": [{"type": "WaveSpawner", "waves": )" +
                                waves +
                                R"(, "nextWaveNum": "NextWave", "NumberOfActiveEnemies": "ActiveEnemies",
          "WaveCompletedEvent": "WaveCompleted", "waveCounterTxt": "Counter", "currentWaveTxt": "Title",
          "buildPromptTxt": "Prompt")" +
                                extra + R"(}]}
      ]})"},
  };
}

const char* kTwoWaves = R"([{"name": "First", "enemy": ["Walker", "Walker"], "rate": 1},
                            {"name": "Second", "enemy": ["Walker", "Walker"], "rate": 1}])";

// Loads the level and reads its state back through the same labels and assets the spawner writes
// to.
struct Level : GameWorld {
  explicit Level(const std::string& waves, const std::string& extra = "", uint64_t seed = 1)
      : GameWorld(levelFiles(waves, extra), seed) {
    // Written before the scene loads so that the reset has something to clear; the first test
    // expects 0 after one frame.
    asset<IntVariable>("NextWave").RuntimeValue = 4;  // left over from another level
    world->loadSceneNow("Level");
  }
  WaveSpawner& spawner() { return *object("Spawner").getComponent<WaveSpawner>(); }
  std::string counter() { return object("Counter").getComponent<TextLabel>()->text; }
  std::string title() { return object("Title").getComponent<TextLabel>()->text; }
  float active() { return asset<FloatVariable>("ActiveEnemies").RuntimeValue; }
  int wave() { return asset<IntVariable>("NextWave").RuntimeValue; }
  // Finds the Walkers that are out in the level. Those resting inactive in the pool are not
  // counted: the tests expect 1 after the first spawn, though the pool holds three.
  std::vector<GameObject*> walkers() {
    std::vector<GameObject*> out;
    world->findAllWithTag("Walker", out);
    return out;
  }
  // As a death does: the counter drops and the enemy goes back to the pool.
  void killAll() {
    // The loop runs over a copied list, so turning enemies off does not disturb it.
    for (auto* w : walkers()) {
      asset<FloatVariable>("ActiveEnemies").RuntimeValue -= 1;
      w->setActive(false);
    }
  }
};

TEST(WaveSpawner, CountsDownSpawnsWaitsAndCompletesTwoWaves) {
  Level l(kTwoWaves);
  // A quarter second is exact in binary, so the summed times can be compared exactly below.
  const float dt = 0.25f;
  std::vector<std::string> shown;
  int pulses = 0;
  double firstSpawn = -1, secondSpawn = -1, waiting = -1;
  for (int i = 0; i < 60; ++i) {
    l.world->step(dt);
    if (i == 0) {
      EXPECT_EQ(l.wave(), 0);  // the level's reset ran before the spawner started
    }
    std::string c = l.counter();
    // Four frames pass per second, so a text is stored just when it differs from the last one
    // stored.
    if (!c.empty() && (shown.empty() || shown.back() != c)) shown.push_back(c);
    auto* anim = l.object("Counter").getComponent<Animator>();
    // A state time of exactly one frame means the pulse has just begun. The state lasts 0.3
    // seconds, longer than a frame, and this test keeps it from being counted twice.
    if (anim->stateName() == "TextScaleFX" && anim->stateTime() == dt) ++pulses;
    size_t n = l.walkers().size();
    if (n >= 1 && firstSpawn < 0) firstSpawn = l.world->time();
    if (n >= 2 && secondSpawn < 0) secondSpawn = l.world->time();
    if (l.spawner().State() == WaveSpawner::SpawnState::WAITING && waiting < 0) waiting = l.world->time();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
  EXPECT_EQ(pulses, 10);
  EXPECT_EQ(l.counter(), "");  // emptied when the wave started
  // Ten seconds are 40 frames, and the first Walker appears in the frame after them. The second
  // follows at 11.25 and waiting begins at 12.25, all within the 15 seconds stepped above.
  EXPECT_DOUBLE_EQ(firstSpawn, 10.25);
  EXPECT_DOUBLE_EQ(secondSpawn - firstSpawn, 1.0);
  EXPECT_DOUBLE_EQ(waiting - secondSpawn, 1.0);
  EXPECT_EQ(l.active(), 2);
  EXPECT_EQ(l.title(), "First");
  for (auto* w : l.walkers()) {
    // Either spawn point may be drawn. The Walker takes x and z from it but stands at height 0.05,
    // not at the point's 1.
    Vec3 p = w->transform().position();
    EXPECT_TRUE(p == Vec3(0, 0.05f, 0) || p == Vec3(10, 0.05f, 5)) << p.x << "," << p.y << "," << p.z;
  }

  // Waiting holds while enemies live, however long.
  for (int i = 0; i < 40; ++i) l.world->step(dt);
  EXPECT_EQ(l.spawner().State(), WaveSpawner::SpawnState::WAITING);

  l.killAll();
  auto& completed = l.asset<GameEvent>("WaveCompleted");
  double killedAt = l.world->time();
  while (l.spawner().State() == WaveSpawner::SpawnState::WAITING) l.world->step(dt);
  // The spawner may notice the deaths late, but by no more than a second.
  EXPECT_LE(l.world->time() - killedAt, 1.0);
  EXPECT_EQ(l.wave(), 1);
  EXPECT_EQ(l.title(), "Second");
  EXPECT_EQ(completed.timesRaised(), 1);
  EXPECT_EQ(l.counter(), "5");  // the countdown restarts from 5 in the same frame
  // The frame that ends the wave also counts down once: 5 - 0.25 = 4.75, which is shown as "5".
  EXPECT_NEAR(l.spawner().waveCountdown(), 5 - dt, 1e-6);

  // The last wave: no event, the counter stays at the last index, the spawner stops for good.
  while (l.walkers().size() < 2 || l.spawner().State() != WaveSpawner::SpawnState::WAITING) l.world->step(dt);
  l.killAll();
  while (!l.spawner().allWavesComplete()) l.world->step(dt);
  EXPECT_EQ(completed.timesRaised(), 1);
  EXPECT_EQ(l.wave(), 1);
  // The state reads COUNTING here too, so allWavesComplete() is what tells a finished level from a
  // running countdown.
  EXPECT_EQ(l.spawner().State(), WaveSpawner::SpawnState::COUNTING);
  EXPECT_EQ(l.counter(), "5");
  float taken = l.spawner().timeTakenToCompleteLevel();
  // Twenty frames are five seconds, long enough for a countdown from 5 to run out if it were still
  // going.
  for (int i = 0; i < 20; ++i) l.world->step(dt);
  EXPECT_EQ(l.counter(), "5");
  EXPECT_EQ(l.spawner().timeTakenToCompleteLevel(), taken);
}

TEST(WaveSpawner, RateZeroSpawnsOneEnemyPerFrame) {
  Level l(R"([{"name": "Rush", "enemy": ["Walker", "Walker", "Walker"], "rate": 0}])",
          R"(, "timeBeforeFirstWave": 1)");
  while (l.walkers().empty()) l.world->step(0.25f);
  EXPECT_EQ(l.walkers().size(), 1u);
  l.world->step(0.25f);
  EXPECT_EQ(l.walkers().size(), 2u);
  // A burst holds while the game is paused.
  l.world->setTimeScale(0);
  // Rate 0 needs no time to pass between spawns, so these frames show that a time scale of 0 holds
  // the burst all the same.
  for (int i = 0; i < 5; ++i) l.world->step(0.25f);
  EXPECT_EQ(l.walkers().size(), 2u);
  l.world->setTimeScale(1);
  l.world->step(0.25f);
  EXPECT_EQ(l.walkers().size(), 3u);
  EXPECT_EQ(l.active(), 3);
}

TEST(WaveSpawner, RoundsTheShownCountdownHalvesToEven) {
  // The two cases work together: rounding halves up would show 2.5 as "3", and cutting off the
  // fraction would show 3.5 as "3".
  struct Case {
    const char* start;
    const char* shown;
  } cases[] = {{"2.75", "2"}, {"3.75", "4"}};  // one frame of 0.25 leaves 2.5 and 3.5
  for (auto& c : cases) {
    Level l(kTwoWaves, std::string(R"(, "timeBeforeFirstWave": )") + c.start);
    l.world->step(0.25f);
    EXPECT_EQ(l.counter(), c.shown) << c.start;
  }
}

TEST(WaveSpawner, BuildPromptHidesAfterTheFirstCountdownAndSpawnPointsRepeatWithTheSeed) {
  // One level at a time: the pool is a single shared instance.
  auto run = [](uint64_t seed) {
    Level l(kTwoWaves, "", seed);
    // 46 frames reach 11.5 seconds, just past the second spawn at 11.25, so both Walkers are out.
    for (int i = 0; i < 46; ++i) l.world->step(0.25f);
    EXPECT_FALSE(l.object("Prompt").activeSelf());
    std::vector<float> xs;
    // The points stand at x = 0 and x = 10, so x alone tells which one was drawn.
    for (auto* w : l.walkers()) xs.push_back(w->transform().position().x);
    return xs;
  };
  auto a = run(11);
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(a, run(11));
}

// With no wave at the current index the spawner stops as after a last wave: no event, no enemy,
// the index where it was, and one report rather than one every few seconds.
TEST(WaveSpawner, NoWaveAtTheCurrentIndexStopsTheLevel) {
  // Two waves have the indexes 0 and 1, so a start of 2 is the first past the end.
  struct Case {
    const char* what;
    bool clearWaves;
    int start;
  } cases[] = {{"no waves", true, 0}, {"start past the last wave", false, 2}, {"negative start", false, -1}};
  for (auto& c : cases) {
    Level l(kTwoWaves, R"(, "timeBeforeFirstWave": 1, "timeBetweenWaves": 1)");
    // Cleared after loading, because level data with an empty list is refused, as the last test
    // shows.
    if (c.clearWaves) l.spawner().waves.clear();
    // The reset has run by the time the scene is loaded, so this value stays, unlike the 4 set in
    // the constructor.
    l.asset<IntVariable>("NextWave").RuntimeValue = c.start;
    LogCapture cap;
    // That is 50 seconds with countdowns of 1 second, so a report repeated every few seconds would
    // far exceed the two lines allowed.
    for (int i = 0; i < 200; ++i) l.world->step(0.25f);
    EXPECT_TRUE(l.spawner().allWavesComplete()) << c.what;
    EXPECT_EQ(l.asset<GameEvent>("WaveCompleted").timesRaised(), 0) << c.what;
    EXPECT_EQ(l.wave(), c.start) << c.what;
    EXPECT_TRUE(l.walkers().empty()) << c.what;
    EXPECT_GE(cap.lines().size(), 1u) << c.what;
    EXPECT_LE(cap.lines().size(), 2u) << c.what;
  }
}

TEST(WaveSpawner, ASpawnerWithoutWavesIsBadLevelData) {
  for (const char* waves : {"[]", "null"}) {
    // Stands outside the try: building the content must succeed, and the error has to come from
    // checkScenes().
    auto content = Content::fromFiles(levelFiles(waves));
    try {
      content->checkScenes();
      // Records the failure without leaving the test, so the other spelling is still checked.
      ADD_FAILURE() << "no error for waves " << waves;
    } catch (const LoadError& e) {
      // The whole message is compared, so a change to its wording or to the path, object or field
      // it names has to be made here as well.
      EXPECT_EQ(std::string(e.what()),
                "content/scenes/Level.json: object \"Spawner\": component WaveSpawner, field \"waves\": "
                "needs at least one entry");
    }
  }
}

}  // namespace
