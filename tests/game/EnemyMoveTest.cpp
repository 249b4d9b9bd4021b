#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"
#include "engine/nav/NavAgent.h"
#include "game/core/FloatVariable.h"
#include "game/enemies/BarbarianMove.h"
#include "game/enemies/EnemyCheckForTower.h"
#include "game/level/ObjectPooler.h"

using namespace sw;
using namespace sw::test;

namespace {

// A flat walkable square, the hero, and an enemy that starts inactive as a pooled one does.
// `towers` and `enemyFields` are spliced into the scene.
std::map<std::string, std::string> files(const std::string& towers, const std::string& enemyFields = "",
                                         const std::string& agentFields = "") {
  return {
      {"project.json", R"({"layers": {"9": "Player", "10": "Enemy", "11": "Tower"}, "tags": ["Player", "Ground"]})"},
      {"assets/enemy.json", R"({"assets": [{"name": "Range", "kind": "FloatVariable", "Value": 10}]})"},
      {"scenes/Field.json", R"({"objects": [
        {"name": "Ground", "tag": "Ground", "scale": [60, 1, 60]},
        {"name": "Navigation", "components": [{"type": "NavSurface", "areaTag": "Ground"}]},
        )" + towers + R"(
        {"name": "Hero", "tag": "Player", "layer": "Player", "position": [30, 0, 0],
         "components": [{"type": "SphereCollider", "radius": 0.5}]},
        {"name": "Enemy", "active": false, "components": [
          {"type": "NavAgent", "acceleration": 1000)" +
                                agentFields + R"(},
          {"type": "BarbarianMove", "EnemyDetectionRange": "Range", "slowEffect": "Enemy/SlowFx",
           "playerAggroTime": 3, "towerAggroTime": 2)" +
                                enemyFields + R"(},
          {"type": "EnemyCheckForTower"}],
         "children": [{"name": "SlowFx", "active": false}]}
      ]})"},
  };
}

std::string tower(const std::string& name, Vec3 p) {
  return R"({"name": ")" + name + R"(", "layer": "Tower", "position": [)" + std::to_string(p.x) + "," +
         std::to_string(p.y) + "," + std::to_string(p.z) +
         R"(], "components": [{"type": "SphereCollider", "radius": 0.5}]},)";
}

struct Field : GameWorld {
  explicit Field(const std::string& towers, const std::string& enemyFields = ", \"MyMoveSpeed\": 0",
                 const std::string& agentFields = "")
      : GameWorld(files(towers, enemyFields, agentFields)) {
    world->loadSceneNow("Field");
  }
  GameObject& enemyObj() { return object("Enemy"); }
  EnemyMove& enemy() { return *enemyObj().getComponent<EnemyMove>(); }
  GameObject& hero() { return object("Hero"); }
  std::string target() {
    GameObject* t = enemy().targetDestination.get();
    return t ? t->name() : "none";
  }
  void spawn() { enemyObj().setActive(true); }
};

TEST(EnemyMove, TargetDecisionOnActivation) {
  struct Case {
    const char* what;
    std::string towers;
    Vec3 hero;
    const char* target;
    bool playerLock, towerLock;
  } cases[] = {
      // The towers come first in the query's order, yet the hero wins.
      {"hero in range wins over nearer towers",
       tower("T1", {1, 0, 0}) + tower("T2", {2, 0, 0}),
       {6, 0, 0},
       "Hero",
       true,
       false},
      // Nothing found: the hero however far, and no lock.
      {"nothing in range", tower("Far", {40, 0, 0}), {30, 0, 0}, "Hero", false, false},
      // Near measures x and y only: Flat is 0 away in x-y though 8 away in space; Close is 4 away.
      {"nearest tower in x and y",
       tower("Close", {4, 0, 0}) + tower("Flat", {0, 0, 8}),
       {30, 0, 0},
       "Flat",
       false,
       true},
      // Same x and y, different z: the earlier collider keeps the tie.
      {"tie keeps the first",
       tower("First", {0, 0, 6}) + tower("Second", {0, 0, -3}),
       {30, 0, 0},
       "First",
       false,
       true},
  };
  for (auto& c : cases) {
    Field f(c.towers);
    f.hero().transform().setPosition(c.hero);
    // The search radius is the designer value, not the run-time one.
    f.asset<FloatVariable>("Range").RuntimeValue = 0;
    f.spawn();
    f.world->step(0.125f);  // the first repeating call
    EXPECT_EQ(f.target(), c.target) << c.what;
    EXPECT_EQ(f.enemy().playerHasAggro, c.playerLock) << c.what;
    EXPECT_EQ(f.enemy().towerHasAggro, c.towerLock) << c.what;
  }
}

// The pool makes its copies where the template stands, next to the hero here; the copy's first
// decision must still be taken where it is spawned, by a tower far from the hero.
TEST(EnemyMove, APooledCopyDecidesWhereItIsSpawnedNotWhereThePoolMadeIt) {
  GameWorld g({
      {"project.json",
       R"({"layers": {"9": "Player", "10": "Enemy", "11": "Tower"}, "tags": ["Player", "Ground", "Walker"]})"},
      {"assets/enemy.json", R"({"assets": [{"name": "Range", "kind": "FloatVariable", "Value": 10}]})"},
      {"templates/Walker.json", R"({"name": "Walker", "tag": "Walker", "components": [
        {"type": "NavAgent"},
        {"type": "BarbarianMove", "EnemyDetectionRange": "Range", "playerAggroTime": 3, "towerAggroTime": 2}]})"},
      {"scenes/Field.json", R"({"objects": [
        {"name": "Ground", "tag": "Ground", "scale": [80, 1, 80]},
        {"name": "Navigation", "components": [{"type": "NavSurface", "areaTag": "Ground"}]},
        {"name": "Hero", "tag": "Player", "layer": "Player", "position": [1, 0, 0],
         "components": [{"type": "SphereCollider", "radius": 0.5}]},
        )" + tower("Tower", {30, 0, 0}) + R"(
        {"name": "Pool", "components": [{"type": "ObjectPooler",
          "_itemsToPool": [{"_amountToPool": 1, "_objectToPool": "Walker"}]}]}
      ]})"},
  });
  g.world->loadSceneNow("Field");
  g.world->step(0.125f);  // the pool fills before the first frame
  GameObject* copy = ObjectPooler::SharedInstance->GetPooledObject("Walker");
  ASSERT_NE(copy, nullptr);
  EnemyMove& move = *copy->getComponent<EnemyMove>();
  EXPECT_FALSE(move.playerHasAggro);  // nothing was decided while it lay in the pool
  EXPECT_FALSE(move.isInvoking());

  copy->transform().setPosition({28, 0, 0});
  copy->setActive(true);
  g.world->step(0.125f);
  ASSERT_NE(move.targetDestination.get(), nullptr);
  EXPECT_EQ(move.targetDestination->name(), "Tower");
  EXPECT_TRUE(move.towerHasAggro);
  EXPECT_FALSE(move.playerHasAggro);
}

TEST(EnemyMove, LocksHoldTheTargetThenSwitchWithinHalfASecond) {
  const float dt = 0.125f;
  Field f(tower("Tower", {4, 0, 0}));
  f.spawn();
  f.world->step(dt);
  ASSERT_EQ(f.target(), "Tower");
  f.hero().transform().setPosition({2, 0, 2});  // the hero walks into range during the tower lock

  double switched = -1;
  for (int i = 1; i <= 24 && switched < 0; ++i) {
    f.world->step(dt);
    if (f.target() == "Hero")
      switched = i * dt;
    else
      EXPECT_EQ(f.target(), "Tower") << i;
  }
  EXPECT_GE(switched, 2.0);  // towerAggroTime
  EXPECT_LE(switched, 2.5);
  EXPECT_TRUE(f.enemy().playerHasAggro);

  // The hero leaves at once; the hero lock runs its full 3 s since choosing the tower zeroed it.
  f.hero().transform().setPosition({30, 0, 0});
  double back = -1;
  for (int i = 1; i <= 40 && back < 0; ++i) {
    f.world->step(dt);
    if (f.target() == "Tower")
      back = i * dt;
    else
      EXPECT_EQ(f.target(), "Hero") << i;
  }
  EXPECT_GE(back, 3.0);
  EXPECT_LE(back, 3.5);
}

TEST(EnemyMove, AfterAnExpiredLockTheSameKindDecidesEveryHalfSecond) {
  const float dt = 0.125f;
  Field f(tower("Tower", {4, 0, 0}));
  f.hero().transform().setPosition({2, 0, 2});
  f.spawn();
  f.world->step(dt);
  ASSERT_EQ(f.target(), "Hero");
  f.steps(32, dt);  // 4 s: the first lock (3 s) is over and the hero was chosen again since
  EXPECT_EQ(f.target(), "Hero");
  EXPECT_FALSE(f.enemy().playerHasAggro && f.enemy().playerAggroTimer < f.enemy().playerAggroTime);
  // The hero steps out: the very next decision takes the tower.
  f.hero().transform().setPosition({30, 0, 0});
  int frames = 0;
  while (f.target() != "Tower" && frames < 8) {
    f.world->step(dt);
    ++frames;
  }
  EXPECT_LE(frames * dt, 0.5f);
  EXPECT_EQ(f.target(), "Tower");
}

TEST(EnemyMove, DisablingStopsTheRepeatingDecision) {
  Field f(tower("Tower", {4, 0, 0}));
  f.spawn();
  f.world->step(0.125f);
  EXPECT_TRUE(f.enemy().isInvoking());
  f.enemyObj().setActive(false);
  EXPECT_FALSE(f.enemy().isInvoking());
}

TEST(EnemyMove, SlowRestartsWithoutCompoundingAndEndsAfterItsDuration) {
  const float dt = 0.25f;
  Field f("", ", \"MyMoveSpeed\": 4");
  f.spawn();
  f.world->step(dt);
  EnemyMove& e = f.enemy();
  GameObject& fx = f.object("SlowFx");
  EXPECT_EQ(e.GetEnemyMoveSpeed(), 4);  // the first life already walks at the enemy's own speed

  e.SetSlowDebuffTrue(2, 3);
  EXPECT_EQ(e.GetEnemyMoveSpeed(), 2);
  f.steps(8, dt);  // 2 s in
  EXPECT_TRUE(fx.activeSelf());
  e.SetSlowDebuffTrue(2, 3);  // renewed: 3 s again from here, still half speed
  EXPECT_EQ(e.GetEnemyMoveSpeed(), 2);
  f.steps(12, dt);  // exactly 3 s: not yet over (the end needs more than the duration)
  EXPECT_EQ(e.GetEnemyMoveSpeed(), 2);
  EXPECT_TRUE(e._slowDebuff);
  f.world->step(dt);
  EXPECT_EQ(e.GetEnemyMoveSpeed(), 4);
  EXPECT_FALSE(e._slowDebuff);
  EXPECT_FALSE(fx.activeSelf());
  EXPECT_EQ(e._slowAmount, 2);  // kept after the slow

  // A non-positive divisor is no slow.
  e.SetSlowDebuffTrue(0, 3);
  EXPECT_EQ(e.GetEnemyMoveSpeed(), 4);
  EXPECT_FALSE(e._slowDebuff);
}

TEST(EnemyMove, PooledEnemyComesBackAtFullSpeedWithTheEffectHidden) {
  Field f("", ", \"MyMoveSpeed\": 4");
  f.spawn();
  f.world->step(0.25f);
  f.enemy().SetSlowDebuffTrue(4, 10);
  f.world->step(0.25f);
  ASSERT_TRUE(f.object("SlowFx").activeSelf());
  f.enemyObj().setActive(false);
  f.enemyObj().setActive(true);
  EXPECT_EQ(f.enemy().GetEnemyMoveSpeed(), 4);
  EXPECT_FALSE(f.enemy()._slowDebuff);
  EXPECT_FALSE(f.object("SlowFx").activeSelf());
  f.world->step(0.25f);
  EXPECT_EQ(f.enemy().GetEnemyMoveSpeed(), 4);
}

TEST(EnemyMove, WalksToItsTargetAtItsSpeedAndHalfThatWhenSlowed) {
  auto walked = [](bool slowed) {
    Field f("", ", \"MyMoveSpeed\": 4");
    f.hero().transform().setPosition({20, 0, 0});
    f.spawn();
    f.world->step(0.125f);
    if (slowed) f.enemy().SetSlowDebuffTrue(2, 10);
    float x0 = f.enemyObj().transform().position().x;
    f.steps(16, 0.125f);
    return f.enemyObj().transform().position().x - x0;
  };
  float full = walked(false), half = walked(true);
  EXPECT_NEAR(full, 8, 0.5f);
  EXPECT_NEAR(half, 4, 0.5f);
}

TEST(EnemyMove, TargetGoneKeepsTheLastDestination) {
  const float dt = 0.125f;
  Field f(tower("Tower", {4, 0, 0}), ", \"MyMoveSpeed\": 4");
  f.spawn();
  f.world->step(dt);
  f.world->step(dt);
  auto* agent = f.enemyObj().getComponent<NavAgent>();
  Vec3 dest = agent->destination();
  EXPECT_NEAR(dest.x, 4, 1e-4f);
  f.world->destroy(f.object("Tower"));
  f.world->step(dt);
  EXPECT_EQ(f.target(), "none");
  f.world->step(dt);
  EXPECT_EQ(agent->destination(), dest);
}

TEST(EnemyMove, LookTowardsTurnsAboutTheVerticalOnly) {
  Field f("", ", \"MyMoveSpeed\": 0, \"LookTowardsSpeed\": 8");
  f.hero().transform().setPosition({0, 5, 4});
  f.spawn();
  f.world->step(0.125f);  // fraction 0.125 * 8 = 1: a full turn
  f.enemy().LookTowards();
  Vec3 fwd = f.enemyObj().transform().forward();
  EXPECT_NEAR(fwd.x, 0, 1e-4f);
  EXPECT_NEAR(fwd.y, 0, 1e-4f);
  EXPECT_NEAR(fwd.z, 1, 1e-4f);
}

}  // namespace
