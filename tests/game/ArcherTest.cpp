/*
 * Runs an archer through the frames of a small generated scene and checks when it aims, turns,
 * shoots and reloads, and what its pooled arrows hit. files() writes the scene as JSON text,
 * tower() and wall() write objects to splice into it, and Field loads the result and gives the
 * tests short access to the archer's parts. Time moves in frames of 0.02 s and moments are
 * compared with world time. The last test drives a plain EnemyShoot in a scene of its own.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineDrawer.h"
#include "game/core/BoolVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/enemies/ArcherMove.h"
#include "game/enemies/ArcherShoot.h"
#include "game/level/ObjectPooler.h"
#include "game/towers/TowerHealth.h"

using namespace sw;
using namespace sw::test;

namespace {

// An archer at the origin facing +z on open ground, the hero 10 ahead. It shoots within 12 after
// 0.5 s of aiming, turning for the first 0.3 s of them, and reloads in 2 s (4 s when slowed). Its
// arrows fly at 20 for 1 s and deal 7. `extra` objects are spliced into the scene; `arrows` is
// what the pool holds.
std::map<std::string, std::string> files(const std::string& extra = "", int arrows = 2) {
  // `extra` lands between Hero and Archer, so it must be empty or hold whole objects that each end
  // in a comma. Hero already ends in one, which keeps the JSON valid when `extra` is empty.
  return {
      {"project.json", R"({"layers": {"9": "Player", "10": "Enemy", "11": "Tower", "13": "Wall"},
        "tags": ["Player", "Ground", "DamageableTower", "Wall", "ArcherProjectile", "FloatingTxt"]})"},
      {"assets/archer.json", R"({"assets": [
        {"name": "Range", "kind": "FloatVariable", "Value": 1},
        {"name": "Health", "kind": "FloatVariable", "Value": 100},
        {"name": "Invincible", "kind": "BoolVariable"},
        {"name": "Hurt", "kind": "GameEvent"},
        {"name": "Cost", "kind": "FloatVariable"},
        {"name": "Souls", "kind": "FloatVariable"}]})"},
      {"templates/Arrow.json", R"({"name": "Arrow", "tag": "ArcherProjectile", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.2}, {"type": "KinematicBody", "continuous": true},
        {"type": "ArcherProjectileController", "_speed": 20, "_bulletLife": 1, "_damage": 7, "PlayerCurrentHp": "Health",
         "UpdatePlayerHealthEvent": "Hurt", "isPlayerInvincible": "Invincible"}]})"},
      {"scenes/Field.json", R"({"objects": [
        {"name": "Pool", "components": [{"type": "ObjectPooler", "_itemsToPool": [
          {"_amountToPool": )" + std::to_string(arrows) + R"(, "_objectToPool": "Arrow", "_shouldExpand": false}]}]},
        {"name": "Ground", "tag": "Ground", "scale": [80, 1, 80]},
        {"name": "Navigation", "components": [{"type": "NavSurface", "areaTag": "Ground", "obstacleTag": "Wall"}]},
        {"name": "Hero", "tag": "Player", "layer": "Player", "position": [0, 0, 10],
         "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0]}]},
        )" + extra + R"(
        {"name": "Archer", "layer": "Enemy", "components": [
          {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0]},
          {"type": "NavAgent", "acceleration": 1000, "speed": 2},
          {"type": "Animator"}, {"type": "LineDrawer"},
          {"type": "ArcherMove", "MyMoveSpeed": 2, "EnemyDetectionRange": "Range", "LookTowardsSpeed": 10, "anim": "Archer",
           "MyAttackRange": 12, "timeRotatingBeforeShot": 0.3, "shootCooldown": 2, "shootCooldownSlowDebuff": 4,
           "lineOfSightHeight": 1},
          {"type": "ArcherShoot", "TimeBetweenShots": 0.5, "_firePoint": "Archer/FirePoint", "lrDistance": 5, "anim": "Archer"}],
         "children": [{"name": "FirePoint", "position": [0, 1, 0.6]}]}
      ]})"},
  };
}

// A tower's body and its wide search volume, tagged and layered as towers are.
std::string tower(const char* name, Vec3 at) {
  // snprintf cuts off text that does not fit, which would leave broken JSON, so a longer object
  // needs a larger buffer.
  char buf[512];
  std::snprintf(buf, sizeof buf, R"({"name": "%s", "tag": "DamageableTower", "layer": "Tower", "position": [%g, %g, %g],
    "components": [{"type": "BoxCollider", "size": [1.5, 2.5, 1.5], "center": [0, 1.25, 0]},
                   {"type": "SphereCollider", "isTrigger": true, "radius": 4},
                   {"type": "TowerHealth", "myMaxHealth": 100, "myTowerCost": "Cost", "inGameCurrency": "Souls"}]},)",
                name, at.x, at.y, at.z);
  return buf;
}

// Ends in a comma as tower() does, so the two can be joined with + into one `extra`.
std::string wall(Vec3 at) {
  char buf[256];
  std::snprintf(buf, sizeof buf, R"({"name": "Wall", "tag": "Wall", "layer": "Wall", "position": [%g, %g, %g],
    "scale": [4, 2, 0.5], "components": [{"type": "BoxCollider"}]},)", at.x, at.y, at.z);
  return buf;
}

struct Field : GameWorld {
  explicit Field(const std::string& extra = "", int arrows = 2) : GameWorld(files(extra, arrows)) {
    // gtest's fatal assertions cannot be used in a constructor, so a failed load is thrown
    // instead.
    if (!world->loadSceneNow("Field")) throw LoadError("field did not load");
  }
  ArcherMove& move() { return *object("Archer").getComponent<ArcherMove>(); }
  ArcherShoot& bow() { return *object("Archer").getComponent<ArcherShoot>(); }
  NavAgent& agent() { return *object("Archer").getComponent<NavAgent>(); }
  LineDrawer& line() { return *object("Archer").getComponent<LineDrawer>(); }
  bool param(const char* p) { return object("Archer").getComponent<Animator>()->getBool(p); }
  float health() { return asset<FloatVariable>("Health").RuntimeValue; }
  float towerHealth(const char* name) { return object(name).getComponent<TowerHealth>()->_currentHealth; }
  // An arrow is out while its pooled object is active. The pool of this scene holds nothing else,
  // so counting active objects counts the arrows in flight.
  int arrowsOut() {
    int n = 0;
    for (auto& r : ObjectPooler::SharedInstance->pooledObjects()) n += r.get() && r->activeSelf();
    return n;
  }
  // Gives the first active arrow, or null when none is out, so the tests wait for arrowsOut() to
  // reach 1 before they use it.
  GameObject* arrow() {
    for (auto& r : ObjectPooler::SharedInstance->pooledObjects())
      if (r.get() && r->activeSelf()) return r.get();
    return nullptr;
  }
  void step(int n = 1) { steps(n, 0.02f); }
  template <class F>
  bool until(F done, float seconds = 10) {
    return stepUntil(done, 0.02f, seconds);
  }
};

TEST(ArcherMove, StandsAimsTurnsThenShootsOneArrowAlongTheAimLineAndGoesBackToFollowing) {
  Field f;
  f.step();
  ASSERT_TRUE(f.move().shootState);
  EXPECT_FALSE(f.move().followTargetState);
  EXPECT_TRUE(f.agent().isStopped());
  EXPECT_TRUE(f.param("aim"));
  EXPECT_TRUE(f.bow().CanShoot);
  ASSERT_EQ(f.line().positionCount(), 2);
  // The line's far end lies lrDistance, 5, along the archer's +z.
  EXPECT_EQ(f.line().position(1), (Vec3{0, 0, 5}));

  ASSERT_TRUE(f.until([&] { return f.arrowsOut() == 1; }, 1));
  EXPECT_NEAR(f.world->time(), 0.5, 0.03);  // one aim of TimeBetweenShots
  EXPECT_TRUE(f.param("shoot"));
  EXPECT_FALSE(f.param("aim"));
  EXPECT_EQ(f.line().positionCount(), 0);
  EXPECT_FALSE(f.bow().shootReady);
  Vec3 from = f.arrow()->transform().position();
  // The fire point is at z = 0.6 and one frame of flight covers 20 * 0.02 = 0.4, so the tolerance
  // admits an arrow that has already moved to 1.0.
  EXPECT_NEAR(from.z, 0.6f, 0.45f);  // left from the fire point this frame

  ASSERT_TRUE(f.until([&] { return f.arrowsOut() == 0; }, 1));
  EXPECT_EQ(f.health(), 93);
  EXPECT_EQ(f.asset<GameEvent>("Hurt").timesRaised(), 1);
  EXPECT_TRUE(f.move().followTargetState);  // reloading, standing with the hero in sight
  EXPECT_FALSE(f.move().shootState);
  EXPECT_TRUE(f.agent().isStopped());
  f.until([&] { return !f.param("shoot"); }, 2);
  EXPECT_NEAR(f.world->time(), 1.5, 0.05);  // "shoot" is cleared a second after the shot

  // The reload counts only while following: 2 s of it ready the next arrow, then another aim.
  ASSERT_TRUE(f.until([&] { return f.arrowsOut() == 1; }, 3));
  // The terms are the first frame, the reload and the two aims, 3.02 s in all.
  EXPECT_NEAR(f.world->time(), 0.02 + 2 + 0.5 + 0.5, 0.05);
}

// The sight is the first thing straight ahead, whatever the target: the hero, any tower, or a wall.
TEST(ArcherMove, LineOfSightIsWhatStandsStraightAheadWhateverTheTarget) {
  // (6, 0, 6) is about 8.5 away, inside the range of 12, so it is sight and not distance that
  // keeps the archer from shooting there.
  struct Case {
    const char* what;
    std::string extra;
    Vec3 hero;
    bool sight;
  } cases[] = {
      {"hero ahead", "", {0, 0, 10}, true},
      {"hero aside, nothing ahead", "", {6, 0, 6}, false},
      {"wall before the hero", wall({0, 0, 5}), {0, 0, 10}, false},
      {"hero aside, tower ahead", tower("Tower", {0, 0, 8}), {6, 0, 6}, true},
      {"tower before the wall", tower("Tower", {0, 0, 3}) + wall({0, 0, 5}), {0, 0, 10}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Field f(c.extra);
    f.object("Hero").transform().setPosition(c.hero);
    // HasLOS() is asked before a frame has run, so physics must first take over the hero's new
    // place. Otherwise the look ahead could still meet him at (0, 0, 10) in the cases that put him
    // aside.
    f.world->system<Physics>().syncTransforms();
    EXPECT_EQ(f.move().HasLOS(), c.sight);
    f.step();
    EXPECT_EQ(f.move().shootState, c.sight);
    if (!c.sight) {  // it walks on towards the hero
      EXPECT_FALSE(f.agent().isStopped());
      EXPECT_EQ(f.agent().destination(), c.hero);
    }
  }
}

TEST(ArcherMove, ATargetLeavingRangeWhileTheArcherAimsStillGetsTheShotAlongTheHeldFacing) {
  Field f;
  Vec3 hero = {5, 0, 5};
  f.step();
  ASSERT_TRUE(f.move().shootState);
  f.object("Hero").transform().setPosition(hero);  // off to the side and soon far out of range
  f.step(20);  // 0.42 s: the turning time is over
  Quat held = f.object("Archer").transform().rotation();
  // About 85 away, far beyond the range of 12. An archer that still followed its target would turn
  // away from `held` here.
  f.object("Hero").transform().setPosition({60, 0, -60});
  ASSERT_TRUE(f.until([&] { return f.arrowsOut() == 1; }, 0.5f));
  EXPECT_NEAR(Vec3::dot(f.object("Archer").transform().forward(), held * Vec3::forward()), 1, 1e-6f);
  Vec3 flight = f.arrow()->transform().forward();
  EXPECT_NEAR(Vec3::dot(flight, held * Vec3::forward()), 1, 1e-5f);
  // Without this the test would also pass for an archer that never turned, as `held` would then
  // simply be the starting +z.
  EXPECT_GT(flight.x, 0.1f);  // it had turned towards where the hero was
}

TEST(ArcherArrow, PassesAnInvincibleHeroAndHitsTheTowerBehindButNotItsSearchVolume) {
  // The tower's body begins at z = 14 - 0.75 = 13.25, while its search sphere reaches to about z =
  // 10, so the arrow is inside the sphere well before it can touch the body.
  Field f(tower("Tower", {0, 0, 14}));
  f.asset<BoolVariable>("Invincible").Value = true;
  ASSERT_TRUE(f.until([&] { return f.arrowsOut() == 1; }, 1));
  f.step(10);  // past the hero, inside the tower's wide search volume
  EXPECT_EQ(f.arrowsOut(), 1);
  EXPECT_EQ(f.towerHealth("Tower"), 100);
  ASSERT_TRUE(f.until([&] { return f.arrowsOut() == 0; }, 1));
  EXPECT_EQ(f.health(), 100);
  EXPECT_EQ(f.towerHealth("Tower"), 93);
}

TEST(ArcherArrow, StopsAtAWallAndOtherwiseGoesBackToThePoolAtTheEndOfItsLife) {
  {
    // The inner block ends this Field before the next one is built, as arrowsOut() reads the pool
    // through the one static ObjectPooler::SharedInstance.
    Field f(wall({0, 0, 14}));
    f.asset<BoolVariable>("Invincible").Value = true;
    ASSERT_TRUE(f.until([&] { return f.arrowsOut() == 1; }, 1));
    double shot = f.world->time();
    ASSERT_TRUE(f.until([&] { return f.arrowsOut() == 0; }, 1));
    // From the fire point at z = 0.6 to the wall at z = 14 is 13.4, flown at 20 in 0.67 s.
    EXPECT_NEAR(f.world->time() - shot, 13.4 / 20, 0.05);  // at the wall, before its life ran out
  }
  Field f;
  f.asset<BoolVariable>("Invincible").Value = true;
  ASSERT_TRUE(f.until([&] { return f.arrowsOut() == 1; }, 1));
  double shot = f.world->time();
  ASSERT_TRUE(f.until([&] { return f.arrowsOut() == 0; }, 2));
  EXPECT_NEAR(f.world->time() - shot, 1, 0.03);
}

TEST(ArcherShoot, AnEmptyPoolSkipsTheShotWithOneWarningAndTheArcherReloads) {
  Field f("", 0);
  LogCapture log;
  // shootReady goes false even when the pool had nothing to give, so it marks the skipped shot
  // where arrowsOut() cannot.
  ASSERT_TRUE(f.until([&] { return !f.bow().shootReady; }, 1));
  EXPECT_EQ(f.arrowsOut(), 0);
  EXPECT_FALSE(f.bow().CanShoot);
  f.step();
  EXPECT_TRUE(f.move().followTargetState);
  EXPECT_FALSE(f.move().shootState);
  ASSERT_TRUE(f.until([&] { return f.move().shootState; }, 3));  // reloaded
  ASSERT_TRUE(f.until([&] { return !f.bow().shootReady; }, 1));  // the second skipped shot
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.lines()[0].text, "Archer skips its shot: the pool has no free \"ArcherProjectile\"");
}

TEST(ArcherMove, AReloadThatRestartsWhileSlowedTakesTheSlowedPeriod) {
  Field f;
  f.object("Hero").transform().setPosition({6, 0, 6});  // never in sight: the archer only reloads
  f.move().SetSlowDebuffTrue(2, 10);
  // Less than one frame of 0.02 s is left, so the next step runs the timer out and restarts it.
  // The tight tolerance shows that the full period is set: carrying the 0.01 s overrun along would
  // give 3.99.
  f.move().shootCooldownTimer = 0.01f;
  f.step();
  EXPECT_NEAR(f.move().shootCooldownTimer, 4, 1e-4f);
  // Clearing the flag by hand ends the slowing at once, so the same restart now takes
  // shootCooldown, 2.
  f.move()._slowDebuff = false;
  f.move().shootCooldownTimer = 0.01f;
  f.step();
  EXPECT_NEAR(f.move().shootCooldownTimer, 2, 1e-4f);
}

}  // namespace

namespace {

// A shooter without a kind of its own counts down, then says so every frame and fires nothing.
TEST(EnemyShoot, TheBaseShooterLogsEveryFrameOnceItsCounterHasRunOut) {
  const std::map<std::string, std::string> files = {{"scenes/S.json", R"({"objects": [{"name": "Gunner", "components": [
      {"type": "EnemyShoot", "TimeBetweenShots": 0.05, "_firePoint": "Gunner"}]}]})"}};
  GameWorld g(files);
  ASSERT_TRUE(g.world->loadSceneNow("S"));
  LogCapture log;
  // Two frames use 0.04 s of the 0.05 s, so nothing is logged yet. The third passes it at 0.06 s,
  // and that frame and the two after it log once each, which makes 3.
  g.steps(2, 0.02f);
  EXPECT_TRUE(log.lines().empty());
  g.steps(3, 0.02f);
  EXPECT_EQ(log.count("noShootLogicInDefaultClass"), 3);
}

}  // namespace
