// The shipped level data: it loads, and the first level's waves run to their end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/scene/Clock.h"
#include "engine/scene/World.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/core/IntVariable.h"
#include "game/enemies/EnemyHealthManager.h"
#include "game/enemies/EnemyMove.h"
#include "game/level/ObjectPooler.h"
#include "game/level/WaveSpawner.h"
#include "platform/headless/SimRunner.h"

using namespace sw;

namespace {

std::unique_ptr<Content> shipped() { return Content::loadDirectory(std::string(SW_SOURCE_DIR) + "/content"); }

TEST(ShippedContent, EverySceneLoads) {
  auto c = shipped();
  EXPECT_NO_THROW(c->checkScenes());
  EXPECT_TRUE(c->hasScene("Level1"));
}

// The engine names only its own layers; the game's come from its project file, at the numbers
// that its level data and reports use.
TEST(ShippedContent, TheProjectNamesTheGameLayersBesideTheEnginesOwn) {
  auto c = shipped();
  World bare(nullptr), w(c.get());
  struct Case {
    const char* name;
    int engine, shipped;
  };
  for (const Case& c :
       {Case{"Default", 0, 0}, Case{"Ignore Raycast", 2, 2}, Case{"UI", 5, 5}, Case{"Ground", -1, 8},
        Case{"Player", -1, 9}, Case{"Enemy", -1, 10}, Case{"Tower", -1, 11}, Case{"Projectile", -1, 12},
        Case{"Wall", -1, 13}, Case{"Pickup", -1, 14}}) {
    EXPECT_EQ(bare.layers().layer(c.name), c.engine) << c.name;
    EXPECT_EQ(w.layers().layer(c.name), c.shipped) << c.name;
  }
}

TEST(ShippedContent, Level1WavesCompleteOneAfterAnotherWhenTheirEnemiesDie) {
  auto c = shipped();
  World w(c.get(), 5);
  ASSERT_TRUE(w.loadSceneNow("Level1"));
  auto* active = c->asset<FloatVariable>("ActiveEnemies");
  auto* wave = c->asset<IntVariable>("NextWave");
  auto* completed = c->asset<GameEvent>("WaveCompletedEvent");
  auto* spawner = w.findFirst<WaveSpawner>();
  ASSERT_NE(spawner, nullptr);
  int waves = static_cast<int>(spawner->waves.size());
  ASSERT_GE(waves, 2);
  std::vector<int> raisedAfterWave;
  for (int frame = 0; frame < 60 * 600 && !spawner->allWavesComplete(); ++frame) {
    w.step(1.0f / 60);
    if (spawner->State() == WaveSpawner::SpawnState::WAITING && active->RuntimeValue > 0) {
      // Kill every enemy of the wave as a death does.
      std::vector<GameObject*> all;
      for (auto& o : w.objects())
        if (o->activeInHierarchy() && o->layer() == w.layers().layer("Enemy")) all.push_back(o.get());
      for (auto* e : all) {
        active->RuntimeValue -= 1;
        e->setActive(false);
      }
      int before = completed->timesRaised();
      int waveBefore = wave->RuntimeValue;
      while (spawner->State() == WaveSpawner::SpawnState::WAITING) w.step(1.0f / 60);
      raisedAfterWave.push_back(completed->timesRaised() - before);
      if (!spawner->allWavesComplete()) {
        EXPECT_EQ(wave->RuntimeValue, waveBefore + 1);
      }
    }
  }
  ASSERT_TRUE(spawner->allWavesComplete());
  std::vector<int> expected(waves, 1);
  expected.back() = 0;  // no event after the last wave
  EXPECT_EQ(raisedAfterWave, expected);
  EXPECT_EQ(wave->RuntimeValue, waves - 1);
}

// A walker heading straight into a slow or a plague tower is caught when its body enters the
// tower's trigger volume, wherever its last step before the volume happened to end.
TEST(ShippedContent, SlowAndPlagueTowersCatchEveryWalkerThatComesIn) {
  auto c = shipped();
  const float dt = 1.0f / 60, speed = 3;  // the walkers' own pace
  const int kWalks = 12;
  for (const char* kind : {"SlowTower", "PlagueTower"}) {
    int caught = 0;
    for (int k = 0; k < kWalks; ++k) {
      World w(c.get(), 1);
      w.instantiate(*c->findTemplate(kind), {}, Quat::identity());
      // Starts spread over one frame's walk, so that the entering frame lands all over the edge.
      GameObject& walker =
          w.instantiate(*c->findTemplate("Barbarian"), {9 + k * speed * dt / kWalks, 0, 0}, Quat::identity());
      auto* move = walker.getComponent<EnemyMove>();
      auto* health = walker.getComponent<EnemyHealthManager>();
      bool hit = false;
      while (!hit && walker.transform().position().x > 2) {
        walker.transform().setPosition(walker.transform().position() - Vec3{speed * dt, 0, 0});
        w.step(dt);
        hit = std::string(kind) == "SlowTower" ? move->_slowDebuff : health->plagueDebuff;
      }
      caught += hit;
    }
    EXPECT_EQ(caught, kWalks) << kind;
  }
}

// At the longest frame the game allows, a bullet or a tower's projectile crosses a wall's whole
// thickness within one frame; each wall still stops it by the next physics step.
TEST(ShippedContent, EveryOuterWallStopsBulletsAtTheLowestFrameRate) {
  auto c = shipped();
  const float dt = Clock::kMaxDeltaTime;
  for (const char* key : {"PlayerBullet", "RangeTowerProjectile", "RangeTowerProjectileLarge"}) {
    World w(c.get(), 1);
    ASSERT_TRUE(w.loadSceneNow("Level1"));
    w.step(dt);  // the pool fills
    const Vec3 ways[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<GameObject*> shots;
    for (Vec3 way : ways)
      for (float along = -12; along <= 12; along += 3) {
        GameObject* shot = ObjectPooler::Request(key);
        ASSERT_NE(shot, nullptr) << key;
        Vec3 side = Vec3::cross(Vec3::up(), way);
        shot->transform().setPositionAndRotation(way * 11 + side * along + Vec3{0, 1.2f, 0},
                                                 Quat::lookRotation(way));
        shot->setActive(true);
        shots.push_back(shot);
      }
    // One frame carries each over its wall (the walls' inner faces are 4 away), the next one's
    // first step puts it away.
    w.step(dt);
    w.step(dt);
    for (size_t i = 0; i < shots.size(); ++i) EXPECT_FALSE(shots[i]->activeSelf()) << key << " " << i;
  }
}

nlohmann::json lastLine(const std::string& out) {
  auto end = out.find_last_not_of('\n');
  auto start = out.rfind('\n', end);
  return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1));
}

TEST(ShippedContent, TheHeroByTheTowersHeBuildsClearsEveryWaveOfLevel1ByKills) {
  auto c = shipped();
  SimOptions o;
  o.command = "sim";
  o.scene = "Level1";
  o.seconds = 200;
  o.seed = 4;
  o.inputFile = std::string(SW_SOURCE_DIR) + "/content/input/Level1-defend.txt";
  std::ostringstream out;
  SimRunner r(*c, o, out);
  ASSERT_EQ(r.run(), 0);
  auto rep = lastLine(out.str());
  const int lastWave = 4;  // Level1 has five waves, archers and cannoneers in the last two
  EXPECT_EQ(rep["assets"]["NextWave"]["RuntimeValue"], lastWave);
  EXPECT_EQ(rep["assets"]["ActiveEnemies"]["RuntimeValue"], 0.0);
  EXPECT_EQ(rep["assets"]["Shooting"], true);
  EXPECT_EQ(rep["events"]["WaveCompletedEvent"], lastWave);
  EXPECT_EQ(rep["waves"]["allWavesComplete"], true);
  for (const char* kind : {"Barbarian", "Archer", "DwarfCannoneer"}) EXPECT_EQ(rep["pools"][kind]["active"], 0) << kind;
  // They fought back: arrows and balls flew, and balls blew up.
  for (const char* line : {"] ArcherProjectile out of the pool at", "] DwarfCannoneerProjectile out of the pool at",
                           "] made CannonBlast at", "] sound ArcherAttack", "] sound CanoneerAttack"})
    EXPECT_NE(out.str().find(line), std::string::npos) << line;
  EXPECT_GT(rep["pools"]["PlayerBullet"]["held"], 0);
}

// The building script: the opening souls buy one tower and leave none, a second press on its
// square is refused for nothing, and the waves' income buys two more.
TEST(ShippedContent, TheBuildScriptBuysWithTheSoulsInHandAndIsRefusedOnATakenSquare) {
  auto c = shipped();
  SimOptions o;
  o.command = "sim";
  o.scene = "Level1";
  o.inputFile = std::string(SW_SOURCE_DIR) + "/content/input/Level1-build.txt";
  std::ostringstream out;
  SimRunner r(*c, o, out);
  ASSERT_EQ(r.run(), 0);
  // The builds and refusals, each build with the souls it left; souls of kills and the waves'
  // income come in between.
  std::vector<std::string> builds;
  std::istringstream lines(out.str());
  bool built = false;
  for (std::string line; std::getline(lines, line) && builds.size() < 5;) {
    const bool spawn = line.find("sound TowerSpawn") != std::string::npos;
    if (spawn || line.find("sound TowerCannotBuild") != std::string::npos)
      builds.push_back(line.substr(line.find("sound ")));
    else if (built && line.find("PlayerInGameCurrency = ") != std::string::npos)
      builds.push_back(line.substr(line.find("PlayerInGameCurrency = ")));
    built = spawn;
  }
  std::vector<std::string> expected = {
      "sound TowerSpawn",
      R"(PlayerInGameCurrency = {"Value":10.0,"RuntimeValue":0.0})",  // all ten opening souls
      "sound TowerCannotBuild",  // the taken square: nothing is spent
      "sound TowerSpawn",
      // three souls of kills and the first wave's income of ten, less the second tower's price
      R"(PlayerInGameCurrency = {"Value":10.0,"RuntimeValue":3.0})",
  };
  EXPECT_EQ(builds, expected);
  auto rep = lastLine(out.str());
  // The three waves before the archers' are cleared; those are Level1-defend's.
  EXPECT_EQ(rep["assets"]["NextWave"]["RuntimeValue"], 3);
  EXPECT_EQ(rep["events"]["PlayerDeath"], 0);
}

// The loadout script swaps the ranged tower out for the slow one, and the panel then sells it.
TEST(ShippedContent, TheLoadoutScriptEquipsTheSlowTowerAndBuysOne) {
  auto c = shipped();
  SimOptions o;
  o.command = "sim";
  o.scene = "Level1";
  o.seconds = 6;
  o.inputFile = std::string(SW_SOURCE_DIR) + "/content/input/Level1-loadout.txt";
  std::ostringstream out;
  SimRunner r(*c, o, out);
  ASSERT_EQ(r.run(), 0);
  auto rep = lastLine(out.str());
  EXPECT_EQ(rep["assets"]["SlowTowerEquipped"], true);
  EXPECT_EQ(rep["assets"]["RangeTowerEquipped"], false);
  EXPECT_EQ(rep["assets"]["PlayerInGameCurrency"]["RuntimeValue"], 2.0);  // ten less the slow tower's eight
  EXPECT_EQ(rep["timeScale"], 1.0);
  EXPECT_NE(out.str().find("sound TowerSpawn"), std::string::npos);
}

TEST(ShippedContent, TheSameSeedGivesTheSameReport) {
  auto run = [](uint64_t seed) {
    auto c = shipped();
    SimOptions o;
    o.command = "sim";
    o.scene = "Level1";
    o.seconds = 30;
    o.seed = seed;
    o.inputFile = std::string(SW_SOURCE_DIR) + "/content/input/Level1-defend.txt";
    std::ostringstream out;
    SimRunner r(*c, o, out);
    EXPECT_EQ(r.run(), 0);
    return out.str();
  };
  std::string a = run(9);
  EXPECT_EQ(a, run(9));
  EXPECT_NE(a.find("\"scene\":\"Level1\""), std::string::npos);
  EXPECT_NE(a.find("\"pools\":{"), std::string::npos);
}

}  // namespace
