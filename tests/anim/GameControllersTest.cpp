/*
 * Plays the controllers that ship with the game and checks that their states do something visible,
 * without pinning exact poses. Each controller goes on a fresh object at the origin, and change()
 * reduces its distance from rest to one number that the tests compare before, during and after a
 * state. The hero and enemy tests drive states through bool parameters instead of play().
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimatedTint.h"
#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

// The game's own controllers, as shipped in content/anim.
struct GameControllersTest : ::testing::Test {
  std::unique_ptr<Content> content = Content::loadDirectory(SW_SOURCE_DIR "/content/anim");
  World world{content.get()};

  // Creates a new object on every call, so the two Fog cases do not influence each other.
  Animator& animated(const char* controller) {
    auto& g = world.createObject(controller);
    auto& a = g.addComponent<Animator>();
    a.controller = content->asset<AnimationController>(controller);
    EXPECT_NE(a.controller, nullptr) << controller;
    return a;
  }
  // How far the object is from its rest pose (placement, turn, size and tint together).
  static float change(Animator& a) {
    Transform& t = a.transform();
    // Dividing the angle by 90 makes a quarter turn count as much as one unit of movement.
    float d = t.localPosition().magnitude() + Quat::angle(t.localRotation(), Quat::identity()) / 90.0f +
              (t.localScale() - Vec3::one()).magnitude();
    if (auto* tint = a.getComponent<AnimatedTint>())
      d += std::fabs(1 - tint->color.r) + std::fabs(1 - tint->color.g) + std::fabs(1 - tint->color.a);
    return d;
  }
};

TEST_F(GameControllersTest, EveryPlayedEffectVisiblyChangesItsObjectAndSettles) {
  struct Case {
    const char* controller;
    const char* state;
    float midway;
    float settled;  // how far from where it began it ends up
  } cases[] = {
      {"CameraShake", "Shake", 0.05f, 0},       {"Fog", "Shake", 0.06f, 0},
      {"Fog", "FogShrink", 0.6f, 1.7320508f},    // scaled to nothing
      {"ScreenFade", "FadeInFadeOut", 1.0f, 0},  // opaque midway, then transparent again
      {"WaveText", "TextScaleFX", 0.15f, 0},    {"CurrencyText", "CurrencyTextScale", 0.1f, 0},
  };
  for (auto& c : cases) {
    Animator& a = animated(c.controller);
    world.step(0.02f);
    // Measured after a step in the starting state, because that state may already differ from the
    // rest pose.
    float before = change(a);
    a.play(c.state);
    ASSERT_EQ(a.stateName(), c.state);
    // The small margin keeps rounding in t from adding a step: a midway of 0.05 gives five steps
    // of 0.01.
    for (float t = 0; t < c.midway - 1e-4f; t += 0.01f) world.step(0.01f);
    EXPECT_GT(std::fabs(change(a) - before), 0.05f) << c.controller << "." << c.state << " midway";
    // Four seconds in all, for the effect to run out.
    for (int i = 0; i < 20; ++i) world.step(0.2f);
    // FogShrink ends at scale zero, and the distance from (1, 1, 1) to (0, 0, 0) is the square
    // root of 3, the 1.7320508 in the table.
    EXPECT_NEAR(std::fabs(change(a) - before), c.settled, 1e-3f)
        << c.controller << "." << c.state << " at the end";
  }
}

TEST_F(GameControllersTest, HeroRunsWhileIsRunningAndBobs) {
  Animator& hero = animated("Hero");
  world.step(0.1f);
  EXPECT_EQ(hero.stateName(), "Idle");
  hero.setBool("IsRunning", true);
  world.step(0.1f);
  EXPECT_EQ(hero.stateName(), "Run");
  EXPECT_GT(hero.transform().localPosition().y, 0.05f);
  hero.setBool("IsRunning", false);
  world.step(0.1f);
  EXPECT_EQ(hero.stateName(), "Idle");
  // Exact equality: no remainder of the bob may stay on the hero.
  EXPECT_EQ(hero.transform().localPosition(), Vec3::zero());
}

// Bools stay on as stronger ones join them, so each row shows which one wins: shoot over charge,
// charge over aim, aim over walking. The repeated Shoot row checks that setting the same values
// again changes nothing, and the last row drops everything at once.
TEST_F(GameControllersTest, EnemyBoolsPickOneStateByPriority) {
  Animator& enemy = animated("Enemy");
  struct Step {
    bool walking, aim, charge, shoot;
    const char* state;
  } steps[] = {
      {false, false, false, false, "Idle"}, {true, false, false, false, "Walk"},
      {true, true, false, false, "Aim"},    {true, true, true, false, "Charge"},
      {true, true, true, true, "Shoot"},    {true, true, true, true, "Shoot"},
      {false, false, false, false, "Idle"},
  };
  for (auto& s : steps) {
    enemy.setBool("isWalking", s.walking);
    enemy.setBool("aim", s.aim);
    enemy.setBool("charge", s.charge);
    enemy.setBool("shoot", s.shoot);
    world.step(0.05f);
    world.step(0.05f);  // nothing flickers between states while the bools stay
    EXPECT_EQ(enemy.stateName(), s.state);
    if (std::string(s.state) != "Idle") {
      EXPECT_GT(change(enemy), 0.01f) << s.state;
    }
  }
}

}  // namespace
