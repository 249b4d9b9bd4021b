/*
 * Runs a cannoneer, its pooled balls and their explosions in a small scene, and checks timing,
 * damage and how faulty level data is handled. files() turns a Stage into project, template and
 * scene JSON, Field loads it and gives short access to the components, and the tests advance in
 * frames of 0.02 s until a condition holds. A shot starts with the mover, which aims, goes on to
 * the shooter, which takes a ball from the pool, and ends with the ball, which explodes at its own
 * shootPos.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "game/core/BoolVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/enemies/DwarfCannoneerMove.h"
#include "game/enemies/DwarfCannoneerProjectileController.h"
#include "game/enemies/DwarfCannoneerShoot.h"
#include "game/level/ObjectPooler.h"
#include "game/towers/TowerHealth.h"

using namespace sw;
using namespace sw::test;

namespace {

// An aggregate with defaults: Field f({tower(...)}) sets only the first field, so extra has to
// stay first.
struct Stage {
  // Every object in here must end with a comma, because the Hero object follows it in the same
  // array.
  std::string extra;      // objects spliced into the scene
  int balls = 2;          // what the pool holds
  float speed = 10;       // the balls' speed
  bool camera = true;     // a camera with its shake
};

// A cannoneer at the origin facing +z on open ground, the hero 6 ahead. It aims at targets closer
// than 8, sets out after those beyond 4, fires 0.5 s into an aim and then wanders for 1 s within 2
// of where it stands. Its balls deal 12 within 2 of where they land.
std::map<std::string, std::string> files(const Stage& s) {
  // snprintf stops at 699 characters, and a template cut short would no longer parse, so enlarge
  // the buffer when adding much to the ball.
  char ball[700];
  std::snprintf(ball, sizeof ball, R"({"name": "Ball", "tag": "DwarfCannoneerProjectile", "components": [
      {"type": "SphereCollider", "isTrigger": true, "radius": 0.3}, {"type": "KinematicBody", "continuous": true},
      {"type": "DwarfCannoneerProjectileController", "_speed": %g, "_damage": 12, "PlayerCurrentHp": "Health",
       "UpdatePlayerHealthEvent": "Hurt", "isPlayerInvincible": "Invincible", "ExplosionRadius": 2,
       "Player": ["Player"], "AttackableTower": ["Tower"], "Explosion": "Blast"}]})", s.speed);
  // Paths mapped to file contents, as GameWorld takes them. The pool has _shouldExpand off, so it
  // holds exactly s.balls and a Stage with 0 leaves the cannoneer without a ball. The agent's
  // acceleration of 1000 allows a gain of 20 in one 0.02 s frame, far above its speed of 2, so
  // speeding up hardly affects the timings.
  return {
      {"project.json", R"({"layers": {"9": "Player", "10": "Enemy", "11": "Tower"},
        "tags": ["Player", "Ground", "DamageableTower", "DwarfCannoneerProjectile", "FloatingTxt"]})"},
      {"assets/cannoneer.json", R"({"assets": [
        {"name": "Range", "kind": "FloatVariable", "Value": 1},
        {"name": "Health", "kind": "FloatVariable", "Value": 100},
        {"name": "Invincible", "kind": "BoolVariable"},
        {"name": "Hurt", "kind": "GameEvent"},
        {"name": "Cost", "kind": "FloatVariable"},
        {"name": "Souls", "kind": "FloatVariable"},
        {"name": "Shaky", "kind": "AnimationController", "defaultState": "Still",
         "states": [{"name": "Still", "loop": true}, {"name": "Shake", "length": 0.4}]}]})"},
      {"templates/Ball.json", ball},
      {"templates/Blast.json", R"({"name": "Blast"})"},
      {"scenes/Field.json", R"({"objects": [
        {"name": "Pool", "components": [{"type": "ObjectPooler", "_itemsToPool": [
          {"_amountToPool": )" + std::to_string(s.balls) + R"(, "_objectToPool": "Ball", "_shouldExpand": false}]}]},
        {"name": "Ground", "tag": "Ground", "scale": [80, 1, 80]},
        {"name": "Navigation", "components": [{"type": "NavSurface", "areaTag": "Ground"}]},
        )" + (s.camera ? R"({"name": "Cam", "components": [{"type": "Animator", "controller": "Shaky"},
                                                         {"type": "CameraShake", "camAnim": "Cam"}]},)"
                       : "") +
           s.extra + R"(
        {"name": "Hero", "tag": "Player", "layer": "Player", "position": [0, 0, 6],
         "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0]}]},
        {"name": "Cannoneer", "layer": "Enemy", "components": [
          {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0]},
          {"type": "NavAgent", "acceleration": 1000, "speed": 2},
          {"type": "Animator"},
          {"type": "DwarfCannoneerMove", "MyMoveSpeed": 2, "EnemyDetectionRange": "Range", "LookTowardsSpeed": 10,
           "anim": "Cannoneer", "MyAttackRange": 8, "myFollowRange": 4, "randomXZWanderRangeMinMax": 2, "wanderTime": 1},
          {"type": "DwarfCannoneerShoot", "TimeBetweenShots": 0.5, "_firePoint": "Cannoneer/FirePoint", "anim": "Cannoneer"}],
         "children": [{"name": "FirePoint", "position": [0, 1, 0.5]}]}
      ]})"},
  };
}

// Gives one scene object with its trailing comma, ready for Stage::extra, so several can be joined
// with +. The box is 2.5 high and centred at 1.25, which puts its foot at the tower's position.
// Without health the tag, layer and collider stay, so a blast still reaches a tower that has no
// TowerHealth.
std::string tower(const char* name, Vec3 at, bool health = true) {
  char buf[512];
  std::snprintf(buf, sizeof buf, R"({"name": "%s", "tag": "DamageableTower", "layer": "Tower", "position": [%g, %g, %g],
    "components": [{"type": "BoxCollider", "size": [1.5, 2.5, 1.5], "center": [0, 1.25, 0]}%s]},)",
                name, at.x, at.y, at.z,
                health ? R"(, {"type": "TowerHealth", "myMaxHealth": 100, "myTowerCost": "Cost", "inGameCurrency": "Souls"})"
                       : "");
  return buf;
}

struct Field : GameWorld {
  explicit Field(const Stage& s = {}) : GameWorld(files(s)) {
    // Throws because a fatal gtest assertion cannot be used in a constructor, and without the
    // scene the accessors below would have nothing to work on.
    if (!world->loadSceneNow("Field")) throw LoadError("field did not load");
  }
  DwarfCannoneerMove& move() { return *object("Cannoneer").getComponent<DwarfCannoneerMove>(); }
  DwarfCannoneerShoot& gun() { return *object("Cannoneer").getComponent<DwarfCannoneerShoot>(); }
  NavAgent& agent() { return *object("Cannoneer").getComponent<NavAgent>(); }
  bool param(const char* p) { return object("Cannoneer").getComponent<Animator>()->getBool(p); }
  float health() { return asset<FloatVariable>("Health").RuntimeValue; }
  float towerHealth(const char* name) { return object(name).getComponent<TowerHealth>()->_currentHealth; }
  // Only balls are pooled in this scene, so an active pooled object is a ball in flight. Null
  // means that none is, and the tests wait for that to know that a ball has been put away.
  GameObject* ball() {
    for (auto& r : ObjectPooler::SharedInstance->pooledObjects())
      if (r.get() && r->activeSelf()) return r.get();
    return nullptr;
  }
  // The explosion effects made so far, and where.
  std::vector<Vec3> blasts() {
    // The Blast template has no components to remove it, so effects pile up and their number tells
    // how many balls have exploded.
    std::vector<Vec3> out;
    for (auto& o : world->objects())
      if (o && !o->destroyed() && o->name() == "Blast") out.push_back(o->transform().position());
    return out;
  }
  // Needs a Stage with its camera, since without it the scene has no Cam.
  bool shaken() { return object("Cam").getComponent<Animator>()->stateName() == "Shake"; }
  void step(int n = 1) { steps(n, 0.02f); }
  // Steps until done() holds. The seconds limit the wait, so a condition that is never met fails
  // the caller's assertion and does not hang the test.
  template <class F>
  bool until(F done, float seconds = 10) {
    return stepUntil(done, 0.02f, seconds);
  }
};

TEST(DwarfCannoneerMove, AimsFiresWandersForItsTimeAndComesBackToAimInTheSameFrame) {
  Field f;
  f.step();
  // The hero stands 6 away, inside the attack range of 8, so the first frame already goes to
  // aiming.
  ASSERT_TRUE(f.move().shootState);
  EXPECT_TRUE(f.agent().isStopped());
  EXPECT_TRUE(f.param("aim"));
  EXPECT_TRUE(f.gun().CanShoot);
  EXPECT_EQ(f.gun().shootPos, (Vec3{0, 0, 6}));

  ASSERT_TRUE(f.until([&] { return f.ball() != nullptr; }, 1));
  double shot = f.world->time();
  // The aim began in the first frame and TimeBetweenShots is 0.5. The tolerance is one and a half
  // frames.
  EXPECT_NEAR(shot, 0.5, 0.03);
  EXPECT_EQ(f.ball()->getComponent<DwarfCannoneerProjectileController>()->shootPos, (Vec3{0, 0, 6}));
  EXPECT_TRUE(f.param("shoot"));
  f.step();  // the mover sees the shot
  EXPECT_TRUE(f.move().wanderState);
  EXPECT_FALSE(f.move().shootState);
  EXPECT_FALSE(f.gun().CanShoot);
  EXPECT_FALSE(f.gun().shotBullet);
  EXPECT_FALSE(f.param("aim"));
  f.step();  // the wander block, which ran before the shoot block, now draws its point
  EXPECT_FALSE(f.agent().isStopped());
  Vec3 to = f.move().wanderPos;
  // The cannoneer has not left the origin yet, so its wander range of 2 can be checked on the bare
  // coordinates.
  EXPECT_LE(std::abs(to.x), 2.0f);
  EXPECT_LE(std::abs(to.z), 2.0f);
  EXPECT_EQ(f.agent().destination(), to);

  // The wander lasts its second whatever it reached; with the hero still in range the mover goes
  // through following straight back to aiming in that frame.
  ASSERT_TRUE(f.until([&] { return !f.move().wanderState; }, 2));
  // One frame until the mover sees the shot, then 1 s of wandering: 0.02 + 1 = 1.02.
  EXPECT_NEAR(f.world->time() - shot, 1.02, 0.03);
  EXPECT_TRUE(f.move().shootState);
  EXPECT_FALSE(f.move().followTargetState);
  EXPECT_FALSE(f.move().posFound);
  EXPECT_FALSE(f.param("shoot"));  // cleared a second after the shot
  ASSERT_TRUE(f.until([&] { return f.gun().shotBullet; }, 1));
  // The new aim starts at about 1.02 and takes its full 0.5 s again, which gives 1.52.
  EXPECT_NEAR(f.world->time() - shot, 1.52, 0.05);
}

TEST(DwarfCannoneerBall, LandsWhereTheTargetStoodAndHurtsOnlyWhatIsWithinTheBlast) {
  Field f({tower("Near", {1.5f, 0, 6}) + tower("Far", {0, 0, 10})});
  ASSERT_TRUE(f.until([&] { return f.ball() != nullptr; }, 1));
  f.object("Hero").transform().setPosition({20, 0, 0});  // steps away as the ball leaves
  // From the fire point at (0, 1, 0.5) to (0, 0, 6) is about 5.6, so at speed 10 the flight takes
  // some 0.56 s, well within the limit.
  ASSERT_TRUE(f.until([&] { return f.ball() == nullptr; }, 2));
  auto blasts = f.blasts();
  ASSERT_EQ(blasts.size(), 1u);
  // A ball may explode a little short of its point, so the distance is checked and not the exact
  // position.
  EXPECT_LT(Vec3::distance(blasts[0], {0, 0, 6}), DwarfCannoneerProjectileController::kArrivedDistance);
  EXPECT_EQ(f.health(), 100);
  // Near stands 1.5 from the landing point, inside the radius of 2, and loses 12 of its 100. Far
  // stands 4 away, and even the closest face of its box is 3.25 off.
  EXPECT_EQ(f.towerHealth("Near"), 88);
  EXPECT_EQ(f.towerHealth("Far"), 100);
  EXPECT_TRUE(f.shaken());
}

TEST(DwarfCannoneerBall, AnInvincibleHeroTakesNothingWhileTowersInTheBlastDo) {
  for (bool invincible : {false, true}) {
    SCOPED_TRACE(invincible);
    Field f({tower("Near", {1.5f, 0, 6})});
    f.asset<BoolVariable>("Invincible").Value = invincible;
    ASSERT_TRUE(f.until([&] { return f.ball() != nullptr; }, 1));
    ASSERT_TRUE(f.until([&] { return f.ball() == nullptr; }, 2));
    // The hero has not moved, so the ball lands on him in both rounds. Only his invincibility
    // decides between 100 and 100 - 12 = 88.
    EXPECT_EQ(f.health(), invincible ? 100 : 88);
    EXPECT_EQ(f.asset<GameEvent>("Hurt").timesRaised(), invincible ? 0 : 1);
    EXPECT_EQ(f.towerHealth("Near"), 88);
  }
}

TEST(DwarfCannoneerBall, ExplodesInTheFrameThatBringsItToItsPoint) {
  Field f;
  f.step();  // the pool fills
  // Takes the ball straight from the pool. The cannoneer needs 0.5 s for its first shot, so this
  // is the only ball in flight during the test.
  GameObject* b = ObjectPooler::SharedInstance->GetPooledObject("DwarfCannoneerProjectile");
  ASSERT_NE(b, nullptr);
  b->transform().setPosition({5, 0, 0});
  b->getComponent<DwarfCannoneerProjectileController>()->shootPos = {5, 0, 0.19f};  // one frame moves 0.2
  // Activated last, so that the ball's first frame already has its position and target.
  b->setActive(true);
  f.step();
  EXPECT_FALSE(b->activeSelf());
  ASSERT_EQ(f.blasts().size(), 1u);
  // A full step of 10 * 0.02 = 0.2 would pass the point at 0.19. The blast must be exactly on the
  // point, neither beyond it nor a frame late.
  EXPECT_EQ(f.blasts()[0], (Vec3{5, 0, 0.19f}));
}

// Faults of the level data: the game goes on, and nothing is left in flight for ever.
TEST(DwarfCannoneerBall, ABallThatCannotMoveAMissingShakeOrTowerHealthAreSkipped) {
  {
    // The inner block ends this world and its log capture before the second stage sets up its own.
    Stage still;
    still.speed = 0;
    Field f(still);
    LogCapture log;
    ASSERT_TRUE(f.until([&] { return f.gun().shotBullet || f.move().wanderState; }, 1));
    f.step();
    EXPECT_EQ(f.ball(), nullptr);  // put away at its first frame, unfired
    EXPECT_TRUE(f.blasts().empty());
    EXPECT_FALSE(f.shaken());
    ASSERT_TRUE(f.until([&] { return f.move().shootState && f.gun().shotBullet; }, 3));  // the next shot
    f.step(2);
    // Two shots were taken but only one line was logged: the warning is not repeated for each
    // ball.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "Ball has a speed of 0 or less: put away unfired");
  }
  Stage bare;
  bare.extra = tower("Bare", {1.5f, 0, 6}, false);
  bare.camera = false;
  Field f(bare);
  LogCapture log;
  ASSERT_TRUE(f.until([&] { return f.ball() != nullptr; }, 1));
  ASSERT_TRUE(f.until([&] { return f.ball() == nullptr; }, 2));
  EXPECT_EQ(f.blasts().size(), 1u);
  EXPECT_EQ(f.health(), 88);
  // The one line is about the tower. The missing camera shake is passed over in silence, and
  // neither fault keeps the hero from losing his 12.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "Ball cannot hurt Bare: it has no TowerHealth");
}

TEST(DwarfCannoneerShoot, AnEmptyPoolSkipsTheShotWithOneWarningAndTheCannoneerWandersOn) {
  Stage none;
  none.balls = 0;
  Field f(none);
  LogCapture log;
  // Wandering follows the aim even when no ball could be taken, so an empty pool does not leave
  // the cannoneer stuck aiming.
  ASSERT_TRUE(f.until([&] { return f.move().wanderState; }, 1));
  EXPECT_EQ(f.ball(), nullptr);
  ASSERT_TRUE(f.until([&] { return f.move().shootState; }, 2));
  ASSERT_TRUE(f.until([&] { return f.move().wanderState; }, 1));
  // By now a second aim has also ended without a ball, and the warning still appears once.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "Cannoneer skips its shot: the pool has no free \"DwarfCannoneerProjectile\"");
}

}  // namespace
