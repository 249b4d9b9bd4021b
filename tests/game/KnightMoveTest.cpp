#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Trail.h"
#include "game/enemies/KnightMove.h"

using namespace sw;
using namespace sw::test;

namespace {

// A knight on open ground with the hero 12 away; `obstacle` is spliced into the scene. The knight
// walks at 2, rushes at 8, starts a charge within 6, winds up for 0.5 s and cools down for 1 s.
std::map<std::string, std::string> files(const std::string& obstacle = "") {
  return {
      {"project.json", R"({"layers": {"9": "Player", "10": "Enemy", "11": "Tower"}, "tags": ["Player", "Ground"]})"},
      {"assets/knight.json", R"({"assets": [{"name": "Range", "kind": "FloatVariable", "Value": 1}]})"},
      {"scenes/Field.json", R"({"objects": [
        {"name": "Ground", "tag": "Ground", "scale": [60, 1, 60]},
        {"name": "Navigation", "components": [{"type": "NavSurface", "areaTag": "Ground"}]},
        )" + obstacle + R"(
        {"name": "Hero", "tag": "Player", "layer": "Player", "position": [12, 0, 0]},
        {"name": "Knight", "components": [
          {"type": "NavAgent", "acceleration": 1000, "speed": 2},
          {"type": "Animator"},
          {"type": "KnightMove", "MyMoveSpeed": 2, "EnemyDetectionRange": "Range", "LookTowardsSpeed": 10, "anim": "Knight",
           "ChargeSpeed": 8, "MyChargeRange": 6, "chargeUpTime": 0.5, "chargeCooldown": 1, "trail": "Knight/Trail"}],
         "children": [{"name": "Trail", "components": [{"type": "Trail"}]}]}
      ]})"},
  };
}

struct Field : GameWorld {
  explicit Field(const std::string& obstacle = "") : GameWorld(files(obstacle)) {
    if (!world->loadSceneNow("Field")) throw LoadError("field did not load");
  }
  KnightMove& knight() { return *object("Knight").getComponent<KnightMove>(); }
  NavAgent& agent() { return *object("Knight").getComponent<NavAgent>(); }
  bool param(const char* p) { return object("Knight").getComponent<Animator>()->getBool(p); }
  bool trail() { return object("Trail").getComponent<Trail>()->enabled(); }
  Vec3 at() { return object("Knight").transform().position(); }
  template <class F>
  bool until(F done, float seconds = 20) {
    return stepUntil(done, 0.05f, seconds);
  }
};

TEST(KnightMove, WalksWindsUpAtAFixedPointRushesThereAndCoolsDown) {
  Field f;
  ASSERT_TRUE(f.until([&] { return f.knight().charging; }));
  EXPECT_LT((f.object("Hero").transform().position() - f.at()).magnitude(), 6.0f);
  EXPECT_FALSE(f.trail());  // it walked with no trail
  Vec3 stood = f.at();
  f.world->step(0.05f);  // the wind-up's first frame fixes the point
  EXPECT_EQ(f.knight().chargePos, (Vec3{12, 0, 0}));
  EXPECT_TRUE(f.agent().isStopped());
  EXPECT_TRUE(f.param("aim"));
  EXPECT_TRUE(f.trail());

  // The hero steps aside during the wind-up: the point stays where he stood.
  f.object("Hero").transform().setPosition({12, 0, 8});
  for (int i = 0; i < 8; ++i) f.world->step(0.05f);
  EXPECT_LT((f.at() - stood).magnitude(), 0.05f);
  ASSERT_TRUE(f.until([&] { return f.param("charge"); }, 1));
  EXPECT_FALSE(f.param("aim"));
  EXPECT_EQ(f.agent().speed(), 8);
  EXPECT_EQ(f.agent().destination(), (Vec3{12, 0, 0}));

  ASSERT_TRUE(f.until([&] { return !f.knight().charging; }, 3));
  EXPECT_LE((f.at() - Vec3{12, 0, 0}).magnitude(), KnightMove::kRushEndDistance + 0.5f);
  EXPECT_FALSE(f.param("charge"));
  EXPECT_EQ(f.agent().speed(), 2);
  EXPECT_FALSE(f.knight().canCharge);
  EXPECT_FLOAT_EQ(f.knight().chargeCooldownTimer, 1);
  // Within range of the hero again, it waits out the cooldown before the next charge.
  ASSERT_TRUE(f.until([&] { return f.knight().canCharge; }, 2));
  EXPECT_NEAR(f.knight().chargeCooldownTimer, 0, 0.051);
}

TEST(KnightMove, ASlowedRushGoesAtHalfTheChargeSpeed) {
  Field f;
  ASSERT_TRUE(f.until([&] { return f.param("charge"); }));
  f.knight().SetSlowDebuffTrue(2, 0.2f);
  EXPECT_EQ(f.agent().speed(), 1);  // the slow is worked out from the walking speed
  f.world->step(0.05f);
  EXPECT_EQ(f.agent().speed(), 4);
  // The slow ends: the walking speed comes back in the frame step, the rush sets its own again.
  ASSERT_TRUE(f.until([&] { return !f.knight()._slowDebuff; }, 1));
  EXPECT_TRUE(f.knight().charging);
  EXPECT_EQ(f.agent().speed(), 8);
}

TEST(KnightMove, ARushAtAPointItCannotReachStillEnds) {
  // The hero stands in the middle of a block 8 across: no walkable place lies within 2 of him.
  Field f(R"({"name": "Block", "position": [12, 0, 0], "components": [{"type": "NavObstacle", "size": [8, 2, 8]}]},)");
  f.object("Hero").transform().setPosition({12, 0, 0});
  ASSERT_TRUE(f.until([&] { return f.param("charge"); }));
  ASSERT_TRUE(f.until([&] { return !f.knight().charging; }, 5));
  EXPECT_GT((f.at() - Vec3{12, 0, 0}).magnitude(), KnightMove::kRushEndDistance);
  EXPECT_FALSE(f.knight().canCharge);
  EXPECT_EQ(f.agent().speed(), 2);
}

TEST(KnightMove, WithoutATargetItStandsStill) {
  Field f;
  ASSERT_TRUE(f.until([&] { return f.at().x > 1; }));
  f.world->destroy(f.object("Hero"));
  f.world->step(0.05f);
  Vec3 stopped = f.at();
  for (int i = 0; i < 20; ++i) f.world->step(0.05f);
  EXPECT_LT((f.at() - stopped).magnitude(), 0.01f);
  EXPECT_FALSE(f.knight().charging);
}

}  // namespace
