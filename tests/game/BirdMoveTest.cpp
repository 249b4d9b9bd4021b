#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"
#include "game/enemies/BirdMove.h"

using namespace sw;
using namespace sw::test;

namespace {

// A bird flying at height `height`, facing +z from the origin, and the hero on the ground 12 ahead
// of it. It closes in at 3, winds up for 0.5 s within 5 of the hero, charges at 10 to a point one
// bird-to-hero offset beyond him (`multiplier`) and flies away for 1 s.
std::map<std::string, std::string> files(float height, float multiplier, float turning) {
  auto n = [](float v) { return std::to_string(v); };
  return {
      {"project.json", R"({"layers": {"9": "Player", "10": "Enemy", "11": "Tower"}, "tags": ["Player"]})"},
      {"assets/bird.json", R"({"assets": [{"name": "Range", "kind": "FloatVariable", "Value": 1}]})"},
      {"scenes/Sky.json", R"({"objects": [
        {"name": "Hero", "tag": "Player", "layer": "Player", "position": [0, 0, 12]},
        {"name": "Bird", "position": [0, )" + n(height) + R"(, 0], "components": [
          {"type": "BirdMove", "MyMoveSpeed": 3, "EnemyDetectionRange": "Range", "LookTowardsSpeed": )" + n(turning) + R"(,
           "ChargeSpeed": 10, "MyChargeRange": 5, "chargeUpTime": 0.5, "ChargeMultipler": )" + n(multiplier) + R"(,
           "fleeForX": 1, "fleeMultipler": 1, "trail": "Bird/Trail"}],
         "children": [{"name": "Trail", "active": false}]}
      ]})"},
  };
}

struct Sky : GameWorld {
  static constexpr float kFrame = 1.0f / 16;  // exact in binary: timers add up exactly
  explicit Sky(float height = 2, float multiplier = 1, float turning = 20)
      : GameWorld(files(height, multiplier, turning)) {
    if (!world->loadSceneNow("Sky")) throw LoadError("sky did not load");
  }
  BirdMove& bird() { return *object("Bird").getComponent<BirdMove>(); }
  Vec3 at() { return object("Bird").transform().position(); }
  Vec3 hero() { return object("Hero").transform().position(); }
  bool trail() { return object("Trail").activeSelf(); }
  // Distance flown in one frame.
  float frame() {
    Vec3 before = at();
    world->step(kFrame);
    return (at() - before).magnitude();
  }
  template <class F>
  bool until(F done, float seconds = 20) {
    return stepUntil(done, kFrame, seconds);
  }
};

TEST(BirdMove, ClosesInWindsUpInPlaceChargesThroughItsPointFliesAwayAndComesBack) {
  Sky s;
  EXPECT_TRUE(s.bird().hoverToPlayer);
  EXPECT_NEAR(s.frame(), 3 * Sky::kFrame, 1e-4f);
  EXPECT_FALSE(s.trail());
  ASSERT_TRUE(s.until([&] { return s.bird().canCharge; }));
  // The frame it came within range fixed the point, from where it then was: one bird-to-hero
  // offset beyond the hero, 4 higher.
  Vec3 b = s.at();
  EXPECT_LT((s.hero() - b).magnitude(), 5.0f + 3 * Sky::kFrame);
  EXPECT_TRUE(s.bird().posFound);
  EXPECT_TRUE(s.trail());
  Vec3 expected = s.hero() + (s.hero() - b) + Vec3{0, 4, 0};
  EXPECT_LT((s.bird().chargePos - expected).magnitude(), 0.01f);
  EXPECT_NEAR(s.bird().chargePos.y, 2, 0.01f);  // level with the bird

  // The hero steps aside: the point stays. It turns but does not fly during the 0.5 s.
  s.object("Hero").transform().setPosition({6, 0, 12});
  Vec3 held = s.bird().chargePos, stood = s.at();
  int windUpFrames = 0;
  while (s.bird().canCharge && windUpFrames < 100) {
    s.frame();
    ++windUpFrames;
  }
  EXPECT_EQ(windUpFrames, 7);  // 8 frames of 1/16 s with the first
  EXPECT_TRUE(s.bird().charge);
  EXPECT_EQ(s.bird().chargePos, held);
  EXPECT_FALSE(s.bird().posFound);
  EXPECT_NEAR((s.at() - stood).magnitude(), 10 * Sky::kFrame, 1e-3f);  // the frame it set off in

  EXPECT_NEAR(s.frame(), 10 * Sky::kFrame, 1e-4f);
  ASSERT_TRUE(s.until([&] { return s.bird().fleeing; }, 3));
  EXPECT_FALSE(s.bird().charge);
  EXPECT_EQ(s.bird().chargeUptimer, 0);
  EXPECT_LE((s.at() - held).magnitude(), BirdMove::kChargeEndDistance + 10 * Sky::kFrame);
  EXPECT_FALSE(s.trail());  // the flight away began in the same frame

  // Away from the hero at the closing-in speed, for fleeForX of frame time from its first frame.
  float before = (s.at() - s.hero()).magnitude();
  int fleeFrames = 1;
  while (s.bird().fleeing && fleeFrames < 100) {
    EXPECT_NEAR(s.frame(), 3 * Sky::kFrame, 1e-4f);
    ++fleeFrames;
  }
  EXPECT_EQ(fleeFrames, 16);
  EXPECT_GT((s.at() - s.hero()).magnitude(), before);
  EXPECT_TRUE(s.bird().hoverToPlayer);
  EXPECT_FLOAT_EQ(s.bird().fleeTimer, 1);
  ASSERT_TRUE(s.until([&] { return s.bird().canCharge; }));  // and round again
}

TEST(BirdMove, ATargetWithinRangeAtOnceIsWoundUpOnInTheFirstFrameAndMultiplierZeroAimsAboveIt) {
  Sky s(0, 0);
  s.object("Hero").transform().setPosition({0, 0, 3});
  s.world->step(Sky::kFrame);
  EXPECT_TRUE(s.bird().canCharge);
  EXPECT_FALSE(s.bird().hoverToPlayer);
  EXPECT_EQ(s.bird().chargePos, (Vec3{0, 4, 3}));
}

TEST(BirdMove, ASlowedBirdClosesInAndChargesSlowerButFliesAwayAtFullSpeed) {
  Sky s;
  s.bird().SetSlowDebuffTrue(2, 100);
  EXPECT_NEAR(s.frame(), 1.5f * Sky::kFrame, 1e-4f);
  ASSERT_TRUE(s.until([&] { return s.bird().charge; }));
  EXPECT_NEAR(s.frame(), 5 * Sky::kFrame, 1e-4f);
  ASSERT_TRUE(s.until([&] { return s.bird().fleeing; }, 5));
  EXPECT_NEAR(s.frame(), 3 * Sky::kFrame, 1e-4f);
}

TEST(BirdMove, BackFromThePoolMidChargeItChargesOnWhileItClosesIn) {
  Sky s;
  ASSERT_TRUE(s.until([&] { return s.bird().charge; }));
  s.world->step(Sky::kFrame);
  Vec3 point = s.bird().chargePos;
  s.bird().fleeTimer = 0.3f;
  s.object("Bird").setActive(false);
  s.object("Bird").setActive(true);
  EXPECT_TRUE(s.bird().hoverToPlayer);
  EXPECT_TRUE(s.bird().charge);
  EXPECT_EQ(s.bird().chargePos, point);
  EXPECT_FLOAT_EQ(s.bird().fleeTimer, 1);
  // Both blocks fly it in the same frame.
  EXPECT_GT(s.frame(), 11 * Sky::kFrame);
}

TEST(BirdMove, AChargeAtAPointOutOfReachInHeightStillEnds) {
  struct Case {
    const char* what;
    float turning;
  };
  // Flying at ground height, the point lies 4 above it: it ends right under the point; turning
  // too slowly to pass close by, it ends when the charge has run three times its straight run.
  for (Case c : {Case{"passes under", 20}, Case{"circles", 0.3f}}) {
    Sky s(0, 1, c.turning);
    ASSERT_TRUE(s.until([&] { return s.bird().charge; }, 60)) << c.what;
    if (c.turning < 1) {  // set off the wrong way, it can only come round in a wide circle
      Transform& t = s.object("Bird").transform();
      t.setRotation(Quat::angleAxis(180, Vec3::up()) * t.rotation());
    }
    // Its straight run from where it set off, a frame's flight ago.
    float run = ((s.bird().chargePos - s.at()).magnitude() + 10 * Sky::kFrame) / 10;
    float t = 0;
    while (s.bird().charge && t < 30) {
      s.world->step(Sky::kFrame);
      t += Sky::kFrame;
    }
    EXPECT_TRUE(s.bird().fleeing) << c.what;
    EXPECT_LE(t, BirdMove::kChargeTimeFactor * run + BirdMove::kChargeTimeSlack + 2 * Sky::kFrame) << c.what;
    if (c.turning < 1) {
      EXPECT_GT(t, BirdMove::kChargeTimeFactor * run) << c.what;
    } else {  // right under the point, in about the straight run
      Vec3 d = s.bird().chargePos - s.at();
      EXPECT_LE(std::hypot(d.x, d.z), BirdMove::kChargeEndDistance + 10 * Sky::kFrame) << c.what;
      EXPECT_LE(t, run + Sky::kFrame) << c.what;
    }
  }
}

TEST(BirdMove, WithoutATargetItHoldsStill) {
  Sky s;
  s.world->step(Sky::kFrame);
  s.world->destroy(s.object("Hero"));
  s.world->step(Sky::kFrame);
  Vec3 at = s.at();
  Quat facing = s.object("Bird").transform().rotation();
  for (int i = 0; i < 20; ++i) s.world->step(Sky::kFrame);
  EXPECT_EQ(s.at(), at);
  EXPECT_EQ(Quat::angle(s.object("Bird").transform().rotation(), facing), 0.0f);
}

}  // namespace
