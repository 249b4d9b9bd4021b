#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GameFixture.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "game/core/FloatVariable.h"
#include "game/core/IntVariable.h"
#include "game/enemies/EnemyHealthManager.h"
#include "game/level/FogManager.h"
#include "game/level/FogShake.h"
#include "game/level/ObjectPooler.h"
#include "game/level/WaveSpawner.h"

using namespace sw;
using namespace sw::test;

namespace {

const char* kAssets = R"(
  {"name": "WaveCompleted", "kind": "GameEvent"},
  {"name": "Cloud", "kind": "AnimationController", "states": [{"name": "Still", "loop": true}, {"name": "Shake", "length": 0.5}]},
  {"name": "Shrink", "kind": "AnimationController", "states": [{"name": "Idle", "loop": true}, {"name": "FogShrink", "length": 1}]})";

std::string piece(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Animator", "controller": "Cloud"}]})";
}

// The small level's walker pool and its one spawn point, fog area 1 of four cloud pieces over the
// hidden spawn point HiddenA, area 2 of two pieces (and an inactive one) over HiddenB; `manager`
// gives the fog manager's thresholds and lists, `more` further objects. A wave spawner sends one
// walker per wave after 1 s and then 1 s between waves; the fog check hears its wave event.
std::map<std::string, std::string> files(const std::string& manager, const std::string& more = "") {
  return smallLevel(kAssets, R"(
    {"name": "HiddenA", "tag": "SpawnPoints", "active": false, "position": [20, 1, 0]},
    {"name": "HiddenB", "tag": "SpawnPoints", "active": false, "position": [-20, 1, 0]},
    {"name": "FogA", "children": [)" + piece("A0") + "," + piece("A1") + "," + piece("A2") + "," + piece("A3") + R"(]},
    {"name": "FogB", "children": [)" + piece("B0") + "," + piece("B1") + R"(,
      {"name": "B2", "active": false, "components": [{"type": "Animator", "controller": "Cloud"}]}]},
    {"name": "Fog", "components": [
      {"type": "FogManager", "nextWaveNum": "NextWave", "fogShrinkController": "Shrink", )" + manager + R"(},
      {"type": "GameEventListener", "Event": "WaveCompleted", "Response": [{"target": "Fog", "call": "FogManager.CheckForFogToActivate"}]}]},
    {"name": "Spawner", "components": [{"type": "WaveSpawner", "waves": [
      {"name": "1", "enemy": ["Walker"]}, {"name": "2", "enemy": ["Walker"]}, {"name": "3", "enemy": ["Walker"]}],
      "nextWaveNum": "NextWave", "NumberOfActiveEnemies": "ActiveEnemies", "WaveCompletedEvent": "WaveCompleted",
      "timeBeforeFirstWave": 1, "timeBetweenWaves": 1}]}
    )" + (more.empty() ? "" : "," + more),
                    4);
}

const char* kBothAtThree = R"("fog1": "FogA", "RemoveFog1AtWaveX": 3, "SpawnPointsToActivateWithFog1": ["HiddenA"],
  "fog2": "FogB", "RemoveFog2AtWaveX": 3, "SpawnPointsToActivateWithFog2": ["HiddenB"])";

struct Level : GameWorld {
  explicit Level(const std::string& manager, const std::string& more = "") : GameWorld(files(manager, more)) {
    if (!world->loadSceneNow("Level")) throw LoadError("level did not load");
    step();
  }
  static constexpr float kFrame = 1.0f / 60;
  void step(float dt = kFrame) { world->step(dt); }
  FogManager& fog() { return *object("Fog").getComponent<FogManager>(); }
  void check(int wave) {
    asset<IntVariable>("NextWave").RuntimeValue = wave;
    fog().CheckForFogToActivate();
  }
  bool shrinking(const std::string& name) {
    auto* a = object(name).getComponent<Animator>();
    return a->controller == content->asset<AnimationController>("Shrink") && a->stateName() == "FogShrink";
  }
  int shrinkingIn(std::initializer_list<const char*> names) {
    return static_cast<int>(std::count_if(names.begin(), names.end(), [&](const char* n) { return shrinking(n); }));
  }
  bool active(const char* name) { return object(name).activeSelf(); }
};

TEST(Fog, AreasOfTheWaveAboutToStartDissolveInOrderEachOnItsOwnAndOpenTheirSpawnPoints) {
  Level l(kBothAtThree);
  l.check(2);
  // Both lists open at once, before any cloud has shrunk; each area's first piece has begun.
  EXPECT_TRUE(l.active("HiddenA"));
  EXPECT_TRUE(l.active("HiddenB"));
  EXPECT_EQ(l.shrinkingIn({"A0", "A1", "A2", "A3"}), 1);
  EXPECT_EQ(l.shrinkingIn({"B0", "B1"}), 1);
  // The array left behind is the second area's, shuffled: the first area took its own copy.
  std::set<Animator*> left(l.fog().anim.begin(), l.fog().anim.end());
  EXPECT_EQ(left, (std::set<Animator*>{l.object("B0").getComponent<Animator>(), l.object("B1").getComponent<Animator>()}));
  EXPECT_FALSE(l.shrinking("B2"));  // inactive pieces are left out

  // One more piece a frame, each area through its own pieces only.
  l.step();
  EXPECT_EQ(l.shrinkingIn({"A0", "A1", "A2", "A3"}), 2);
  EXPECT_EQ(l.shrinkingIn({"B0", "B1"}), 2);
  l.step();
  l.step();
  EXPECT_EQ(l.shrinkingIn({"A0", "A1", "A2", "A3"}), 4);
  // FogA's last piece began 3 frames after the check; the area goes a second after that, FogB earlier.
  int frames = 0;
  while (l.active("FogA") && frames < 200) {
    l.step();
    ++frames;
  }
  EXPECT_NEAR(frames * Level::kFrame, 1.0f, 2 * Level::kFrame);
  EXPECT_FALSE(l.active("FogB"));
  EXPECT_TRUE(l.active("HiddenA"));  // nothing covers the spawn points again
}

TEST(Fog, OnlyTheMatchingWaveDissolvesAndAThresholdOfZeroNever) {
  for (int wave : {1, 3, -1}) {
    Level l(kBothAtThree + std::string(R"(, "fog3": "FogB", "SpawnPointsToActivateWithFog3": ["HiddenB"])"));
    l.check(wave);
    for (int i = 0; i < 100; ++i) l.step();
    EXPECT_TRUE(l.active("FogA")) << wave;
    EXPECT_TRUE(l.active("FogB")) << wave;
    EXPECT_FALSE(l.active("HiddenA")) << wave;
    EXPECT_FALSE(l.active("HiddenB")) << wave;
  }
}

TEST(Fog, AnAreaWithoutItsFogItsListOrAnEntryStopsTheCheckThereWithAnError) {
  struct Case {
    const char* what;
    const char* area1;
    bool fogAGoes, hiddenAOpens;
  };
  const Case cases[] = {
      {"no fog object", R"("SpawnPointsToActivateWithFog1": ["HiddenA"])", false, false},
      {"no list", R"("fog1": "FogA")", true, false},
      {"an empty entry", R"("fog1": "FogA", "SpawnPointsToActivateWithFog1": ["HiddenA", null, "HiddenB"])", true, true},
  };
  for (const Case& c : cases) {
    Level l(std::string(c.area1) + R"(, "RemoveFog1AtWaveX": 2,
      "fog2": "FogB", "RemoveFog2AtWaveX": 2, "SpawnPointsToActivateWithFog2": ["HiddenB"])");
    LogCapture log;
    l.check(1);
    for (int i = 0; i < 100; ++i) l.step();
    ASSERT_EQ(log.lines().size(), 1u) << c.what;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error) << c.what;
    EXPECT_EQ(!l.active("FogA"), c.fogAGoes) << c.what;
    EXPECT_EQ(l.active("HiddenA"), c.hiddenAOpens) << c.what;
    // The second area is never reached.
    EXPECT_TRUE(l.active("FogB")) << c.what;
    EXPECT_FALSE(l.active("HiddenB")) << c.what;
  }
}

TEST(Fog, ShuffleSwapsEachPlaceWithAnyPlaceOfTheWholeArray) {
  // Over three pieces the swap shuffle gives its orders with chances 4, 5, 5, 5, 4, 4 in 27.
  Level l(kBothAtThree);
  Animator* a[3] = {l.object("A0").getComponent<Animator>(), l.object("A1").getComponent<Animator>(),
                    l.object("A2").getComponent<Animator>()};
  std::map<std::vector<Animator*>, int> seen;
  const int runs = 27000;
  for (int i = 0; i < runs; ++i) {
    l.fog().anim = {a[0], a[1], a[2]};
    l.fog().Shuffle();
    ++seen[l.fog().anim];
  }
  ASSERT_EQ(seen.size(), 6u);
  auto times = [&](int x, int y, int z) { return seen[std::vector<Animator*>{a[x], a[y], a[z]}]; };
  EXPECT_NEAR(times(0, 1, 2), 4000, 250);  // unchanged: 4 in 27
  EXPECT_NEAR(times(1, 0, 2), 5000, 250);
  EXPECT_NEAR(times(2, 1, 0), 4000, 250);
}

TEST(Fog, TheNextWaveAlreadyUsesTheSpawnPointsAnAreaOpened) {
  // Area 1 goes before wave 2; its point is the only one left when that wave comes.
  Level l(R"("fog1": "FogA", "RemoveFog1AtWaveX": 2, "SpawnPointsToActivateWithFog1": ["HiddenA"])");
  auto& active = l.asset<FloatVariable>("ActiveEnemies");
  GameObject* first = nullptr;
  for (int i = 0; i < 200 && !first; ++i) {
    l.step(0.05f);
    for (auto& w : ObjectPooler::SharedInstance->pooledObjects())
      if (w->activeSelf()) first = w.get();
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform().position(), Vec3(0, -0.95f, 0));
  first->setActive(false);
  active.RuntimeValue -= 1;
  l.object("Spawn").setActive(false);
  for (int i = 0; i < 80; ++i) l.step(0.05f);
  EXPECT_FALSE(l.active("FogA"));
  EXPECT_EQ(l.asset<IntVariable>("NextWave").RuntimeValue, 1);
  EXPECT_EQ(active.RuntimeValue, 1);
  EXPECT_EQ(first->transform().position(), Vec3(20, 0.05f, 0));  // the same walker, out of HiddenA
}

TEST(Fog, AShakePlaysThreeTimesOverPointEightSecondsAndWaitsOutAPause) {
  Level l(kBothAtThree, R"({"name": "Shaker", "components": [{"type": "Animator", "controller": "Cloud"},
    {"type": "FogShake", "anim": "Shaker"}]})");
  auto* anim = l.object("Shaker").getComponent<Animator>();
  const double start = l.world->time();
  l.object("Shaker").getComponent<FogShake>()->ShakeFog();
  EXPECT_EQ(anim->stateName(), "Shake");
  std::vector<double> restarts;  // game time since the call
  float last = anim->stateTime();
  for (int frame = 1; frame <= 60; ++frame) {
    if (frame == 10) l.world->setTimeScale(0);  // ten frames stand still
    if (frame == 20) l.world->setTimeScale(1);
    l.step(0.03f);
    if (anim->stateTime() < last) restarts.push_back(l.world->time() - start);
    last = anim->stateTime();
  }
  ASSERT_EQ(restarts.size(), 2u);
  EXPECT_NEAR(restarts[0], 0.4, 0.03);
  EXPECT_NEAR(restarts[1], 0.8, 0.06);
}

TEST(Fog, AWokenEnemyComesAfterItsDelayInGameTimeAndCountsAmongTheActiveEnemies) {
  Level l(kBothAtThree, R"(
    {"name": "Ambush", "active": false, "components": [{"type": "ActivateEnemy", "EnemyToSetActive": "Sleeper",
      "ParticleToSetUnActive": "Ambush/Circle", "timeUntilSpawn": 2, "NumberOfActiveEnemies": "ActiveEnemies"}],
     "children": [{"name": "Circle"}]},
    {"name": "Sleeper", "active": false, "components": [{"type": "EnemyHealthManager", "MyMaxHealth": 10,
      "numberOfActiveEnemies": "ActiveEnemies"}]})");
  auto& active = l.asset<FloatVariable>("ActiveEnemies");
  auto& spawner = *l.object("Spawner").getComponent<WaveSpawner>();
  while (spawner.State() != WaveSpawner::SpawnState::WAITING) l.step(0.05f);
  ASSERT_EQ(active.RuntimeValue, 1);

  l.object("Ambush").setActive(true);
  for (int i = 0; i < 19; ++i) l.step(0.1f);  // 1.9 s
  l.world->setTimeScale(0);
  for (int i = 0; i < 30; ++i) l.step(0.1f);
  EXPECT_FALSE(l.active("Sleeper"));
  EXPECT_TRUE(l.active("Circle"));
  l.world->setTimeScale(1);
  l.step(0.1f);
  l.step(0.1f);
  EXPECT_TRUE(l.active("Sleeper"));
  EXPECT_FALSE(l.active("Circle"));
  EXPECT_EQ(active.RuntimeValue, 2);

  // The wave's walker falls; the woken enemy still holds the wave.
  for (auto& w : ObjectPooler::SharedInstance->pooledObjects())
    if (w->activeSelf()) w->setActive(false);
  active.RuntimeValue -= 1;
  for (int i = 0; i < 30; ++i) l.step(0.1f);
  EXPECT_EQ(spawner.State(), WaveSpawner::SpawnState::WAITING);
  EXPECT_EQ(l.asset<IntVariable>("NextWave").RuntimeValue, 0);
  l.object("Sleeper").getComponent<EnemyHealthManager>()->HurtEnemy(10);
  for (int i = 0; i < 12; ++i) l.step(0.1f);
  EXPECT_EQ(active.RuntimeValue, 0);
  EXPECT_EQ(l.asset<IntVariable>("NextWave").RuntimeValue, 1);

  // Enabled again while its enemy is still up: the delay runs again, the enemy is not counted twice.
  l.object("Spawner").setActive(false);
  l.object("Sleeper").setActive(true);
  active.RuntimeValue += 1;
  const float before = active.RuntimeValue;
  l.object("Circle").setActive(true);
  l.object("Ambush").setActive(false);
  l.object("Ambush").setActive(true);
  for (int i = 0; i < 19; ++i) l.step(0.1f);
  EXPECT_TRUE(l.active("Circle"));
  l.step(0.1f);
  l.step(0.1f);
  EXPECT_FALSE(l.active("Circle"));
  EXPECT_EQ(active.RuntimeValue, before);
}

}  // namespace
