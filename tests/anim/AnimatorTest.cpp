/*
 * Steps small hand-written controllers through a real World and checks what reaches the object's
 * transform and tint. Most tests follow one path: the fixture gives an object a rest pose and an
 * Animator, play() or a bool parameter picks a state, world.step() advances it, and the pose is
 * compared with rest plus the track's value at that time. Others cover swapping controllers,
 * disabling, pausing, and the list of live animators that the Animation system keeps. The last
 * test needs no object: it loads faulty controllers and checks the reason given.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/AnimatedTint.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

// The tracks use round numbers so that poses can be worked out by hand. A state without a length
// ends at its last key, so Shake finishes at 0.2 s. Recoil, Lean and Dim hold one constant value,
// which the restart test relies on. "Other" names no default state, and its single state is the
// one that starts.
const char* kControllers = R"({"assets": [
  {"name": "Test", "kind": "AnimationController", "defaultState": "Idle",
   "states": [
     {"name": "Idle", "loop": true},
     {"name": "Shake", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.1, "value": [1, 0, 0]},
                                    {"time": 0.2, "value": [0, 0, 0]}]},
     {"name": "Shrink", "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [0, 0, 0]}]},
     {"name": "Turn", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]},
     {"name": "Fade", "length": 2, "alpha": [{"time": 0, "value": 0}, {"time": 1, "value": 1}, {"time": 2, "value": 0}]},
     {"name": "Run", "loop": true, "length": 0.4,
      "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 1, 0]}, {"time": 0.4, "value": [0, 0, 0]}]},
     {"name": "Recoil", "length": 0.2, "position": [{"time": 0, "value": [0, 0, -1]}, {"time": 0.2, "value": [0, 0, -1]}]},
     {"name": "Lean", "loop": true, "length": 1, "rotation": [{"time": 0, "value": [0, 0, 20]}]},
     {"name": "Dim", "loop": true, "length": 1, "alpha": [{"time": 0, "value": 0.5}]}
   ],
   "transitions": [
     {"from": "*", "to": "Run", "parameter": "IsRunning", "value": true},
     {"from": "Run", "to": "Idle", "parameter": "IsRunning", "value": false},
     {"from": "Recoil", "to": "Idle", "atEnd": true}
   ]},
  {"name": "Other", "kind": "AnimationController",
   "states": [{"name": "Bob", "loop": true, "length": 1,
               "position": [{"time": 0, "value": [0, 2, 0]}, {"time": 1, "value": [0, 2, 0]}]}]}
]})";

// The rest pose is deliberately neither zero nor one: a track written as an absolute value,
// instead of on top of rest, would give a visibly different position or scale. The world takes a
// raw pointer to the content, so content is declared first and destroyed last.
struct AnimatorTest : ::testing::Test {
  std::unique_ptr<Content> content = Content::fromFiles({{"anim/test.json", kControllers}});
  World world{content.get()};
  GameObject& obj = world.createObject("Thing");
  Animator* anim = nullptr;

  void SetUp() override {
    obj.transform().setLocalPosition({5, 0, 0});
    obj.transform().setLocalScale({2, 2, 2});
    anim = &obj.addComponent<Animator>();
    anim->controller = content->asset<AnimationController>("Test");
  }
  Vec3 pos() const { return obj.transform().localPosition(); }
};

// Compares each component within 1e-4, because poses come from summed float steps and
// interpolation.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Idle has no tracks, so after a step the position and scale must equal the rest values exactly,
// not just nearly.
TEST_F(AnimatorTest, StartsInTheDefaultStateAndLeavesAnUnanimatedObjectAlone) {
  world.step(0.1f);
  EXPECT_EQ(anim->stateName(), "Idle");
  EXPECT_EQ(pos(), Vec3(5, 0, 0));
  EXPECT_EQ(obj.transform().localScale(), Vec3(2, 2, 2));
  // The controller has a fading state, so the object carries a tint, neutral for now.
  ASSERT_NE(obj.getComponent<AnimatedTint>(), nullptr);
  EXPECT_EQ(obj.getComponent<AnimatedTint>()->color, Color::white());
}

// Shake peaks at x = 1 after 0.1 s, so 0.05 s gives 5 + 0.5. The outside move along z has to
// survive the following steps, which means that the animator may replace only its own earlier
// offset and not write back a remembered position.
TEST_F(AnimatorTest, ShakeIsAnOffsetFromTheRestPoseAndKeepsOtherMovement) {
  anim->play("Shake");
  world.step(0.05f);
  expectNear(pos(), {5.5f, 0, 0});
  obj.transform().translateWorld({0, 0, 3});  // someone else moves the object meanwhile
  world.step(0.05f);
  expectNear(pos(), {6, 0, 3});
  world.step(0.1f);
  expectNear(pos(), {5, 0, 3});
  // Finished means only that the time has reached the end. Shake has no transition out, so it
  // remains the current state, as the name check below confirms.
  EXPECT_TRUE(anim->stateFinished());
  world.step(0.5f);  // a non-looping state holds its last frame
  expectNear(pos(), {5, 0, 3});
  EXPECT_EQ(anim->stateName(), "Shake");
}

// The scale track multiplies the rest scale: after 0.25 s it stands at 0.75, and 0.75 * 2 = 1.5.
// At zero the rest scale can no longer be recovered by dividing the current scale by the track
// value, yet Idle must bring back 2.
TEST_F(AnimatorTest, ScaleReachesZeroAndComesBackToRest) {
  anim->play("Shrink");
  world.step(0.25f);
  expectNear(obj.transform().localScale(), {1.5f, 1.5f, 1.5f});
  world.step(0.25f);
  world.step(0.25f);
  world.step(0.25f);
  expectNear(obj.transform().localScale(), {0, 0, 0});
  anim->play("Idle");
  world.step(0.1f);
  expectNear(obj.transform().localScale(), {2, 2, 2});
  // A scale given by someone else becomes the new rest.
  anim->play("Shrink");
  world.step(0.25f);
  // This write lands while Shrink is a quarter through, when the object's scale is 1.5. The
  // animator has to notice that the value is not the one it wrote and take 4 as rest.
  obj.transform().setLocalScale({4, 4, 4});
  world.step(0.25f);
  expectNear(obj.transform().localScale(), {2, 2, 2});  // half of 4
}

TEST_F(AnimatorTest, RotationTurnsAfterTheRestRotation) {
  obj.transform().setLocalRotation(Quat::euler(30, 0, 0));
  anim->play("Turn");
  world.step(0.25f);
  world.step(0.25f);
  // After 0.5 s the track is halfway to 90 degrees, hence 45. The order of the product matters:
  // the animated turn is applied on the right, within the frame of the rest rotation.
  Quat expect = Quat::euler(30, 0, 0) * Quat::euler(0, 45, 0);
  EXPECT_LT(Quat::angle(obj.transform().localRotation(), expect), 0.01f);
  anim->play("Idle");
  world.step(0.1f);
  EXPECT_LT(Quat::angle(obj.transform().localRotation(), Quat::euler(30, 0, 0)), 0.01f);
}

// Fade rises from 0 to 1 in the first second and falls back in the next, so alpha is 0.5 both at
// 0.5 s and at 1.5 s. Only alpha is animated, so red stays 1. Changing to Idle, which has no alpha
// track, must return the tint to white.
TEST_F(AnimatorTest, AlphaTrackWritesATintOnTheObject) {
  anim->play("Fade");
  world.step(0.25f);
  world.step(0.25f);
  auto* tint = obj.getComponent<AnimatedTint>();
  ASSERT_NE(tint, nullptr);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-4f);
  EXPECT_EQ(tint->color.r, 1.0f);
  world.step(1.0f / 3);
  world.step(1.0f / 3);
  world.step(1.0f / 3);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-3f);  // 1.5 s: on the way out
  anim->play("Idle");
  world.step(0.1f);
  EXPECT_EQ(tint->color, Color::white());
}

TEST_F(AnimatorTest, BoolParametersDriveTransitions) {
  EXPECT_FALSE(anim->getBool("IsRunning"));  // unset parameters are false
  world.step(0.1f);
  anim->setBool("IsRunning", true);
  EXPECT_TRUE(anim->getBool("IsRunning"));
  world.step(0.1f);
  EXPECT_EQ(anim->stateName(), "Run");
  // The transition is taken before time advances, so Run already receives this whole step: 0.1 s
  // is halfway to the key at 0.2 s, giving y = 0.5.
  expectNear(pos(), {5, 0.5f, 0});
  world.step(0.1f);
  EXPECT_EQ(anim->stateName(), "Run");  // an any-state transition does not restart its target
  expectNear(pos(), {5, 1, 0});
  world.step(0.3f);  // loops: 0.5 s is 0.1 s into the second round
  expectNear(pos(), {5, 0.5f, 0});
  anim->setBool("IsRunning", false);
  world.step(0.1f);
  EXPECT_EQ(anim->stateName(), "Idle");
  expectNear(pos(), {5, 0, 0});
}

TEST_F(AnimatorTest, TransitionAtTheEndOfAState) {
  anim->play("Recoil");
  world.step(0.1f);
  expectNear(pos(), {5, 0, -1});
  world.step(0.1f);
  EXPECT_EQ(anim->stateName(), "Recoil");  // reached its end this frame
  world.step(0.1f);
  EXPECT_EQ(anim->stateName(), "Idle");
  expectNear(pos(), {5, 0, 0});
}

TEST_F(AnimatorTest, PlayRestartsAndUnknownStatesWarn) {
  anim->play("Shake");
  world.step(0.15f);
  EXPECT_FLOAT_EQ(anim->stateTime(), 0.15f);
  // Playing the current state again rewinds it at once, without waiting for a step. The next 0.05
  // s therefore gives 5.5 instead of continuing from 0.15 s.
  anim->play("Shake");
  EXPECT_EQ(anim->stateTime(), 0.0f);
  world.step(0.05f);
  expectNear(pos(), {5.5f, 0, 0});
  LogCapture log;
  anim->play("Nope");
  EXPECT_TRUE(log.contains("Animator on \"Thing\": no state \"Nope\" in controller \"Test\""));
  // A failed play() leaves the current state running.
  EXPECT_EQ(anim->stateName(), "Shake");
}

TEST_F(AnimatorTest, SwappingControllersStartsTheNewDefaultFromRest) {
  anim->play("Shake");
  world.step(0.1f);
  expectNear(pos(), {6, 0, 0});
  // The swap takes effect immediately: name and time are those of the new controller before any
  // step. Without a controller the state name is empty.
  anim->setController(content->asset<AnimationController>("Other"));
  EXPECT_EQ(anim->stateName(), "Bob");
  EXPECT_EQ(anim->stateTime(), 0.0f);
  world.step(0.1f);
  expectNear(pos(), {5, 2, 0});  // the old offset is gone, the new one is on the rest pose
  anim->setController(nullptr);
  EXPECT_EQ(anim->stateName(), "");
}

TEST_F(AnimatorTest, PauseFreezesAnimation) {
  anim->play("Shake");
  world.step(0.05f);
  // With a time scale of 0, steps add nothing to the state time and the pose stays put. At 0.5, a
  // step of 0.1 adds 0.05, which brings the time from 0.05 to 0.1.
  world.setTimeScale(0);
  world.step(0.1f);
  world.step(0.1f);
  EXPECT_FLOAT_EQ(anim->stateTime(), 0.05f);
  expectNear(pos(), {5.5f, 0, 0});
  world.setTimeScale(0.5f);
  world.step(0.1f);
  EXPECT_FLOAT_EQ(anim->stateTime(), 0.1f);
}

TEST_F(AnimatorTest, DisablingRestoresRestAndEnablingStartsOver) {
  anim->play("Shake");
  world.step(0.1f);
  // The rest pose is back as soon as the animator is disabled, with no step in between.
  anim->setEnabled(false);
  expectNear(pos(), {5, 0, 0});
  world.step(0.05f);
  expectNear(pos(), {5, 0, 0});  // disabled animators are not advanced
  EXPECT_TRUE(world.system<Animation>().animators().empty());
  anim->setEnabled(true);
  // Enabling goes back to the default state, not to the Shake that was interrupted.
  EXPECT_EQ(anim->stateName(), "Idle");
  // Pooled objects: deactivated with the object, and gone from the subsystem when destroyed.
  obj.setActive(false);
  obj.setActive(true);
  // Exactly one entry: going inactive and active again must not register the animator twice.
  EXPECT_EQ(world.system<Animation>().animators().size(), 1u);
  world.destroy(obj);
  world.step(0.1f);
  EXPECT_TRUE(world.system<Animation>().animators().empty());
}

TEST_F(AnimatorTest, HeldValuesAreWrittenAgainAfterARestart) {
  // Constant tracks are put on the object once; disabling takes them off, so the next time the
  // state plays they must go on again.
  auto* tint = &obj.addComponent<AnimatedTint>();
  // Lean holds 20 degrees, so 19.9 leaves room for float error.
  auto turned = [&] { return Quat::angle(obj.transform().localRotation(), Quat::identity()) > 19.9f; };
  struct Case {
    const char* state;
    std::function<bool()> applied;
  } cases[] = {
      {"Lean", turned},
      {"Dim",
       [&] {
         return tint->color == Color{1, 1, 1, 0.5f};
       }},
      {"Recoil",
       [&] {
         return (pos() - Vec3{5, 0, -1}).magnitude() < 1e-4f;
       }},
  };
  // Each state is played twice, and the second round is the one that fails if the animator still
  // believes its constant value is on the object. Two steps per round also check that the value
  // stays after the first write. Together they take 0.125 s, short of Recoil's 0.2 s end.
  for (auto& c : cases)
    for (int round = 0; round < 2; ++round) {
      anim->play(c.state);
      world.step(0.0625f);
      world.step(0.0625f);
      EXPECT_TRUE(c.applied()) << c.state << " " << round;
      anim->setEnabled(false);
      EXPECT_FALSE(c.applied()) << c.state << " " << round;
      EXPECT_EQ(tint->color, Color::white());
      EXPECT_FALSE(turned());
      expectNear(pos(), {5, 0, 0});
      anim->setEnabled(true);
    }
}

// The any-state transition is tested on every step, not only when the bool changes. Since
// IsRunning is still true, the forced Idle lasts until the next step.
TEST_F(AnimatorTest, PlayingIntoAStateWhoseWayOutAlreadyHoldsLeavesIt) {
  anim->setBool("IsRunning", true);
  world.step(0.1f);
  ASSERT_EQ(anim->stateName(), "Run");
  world.step(0.1f);  // nothing changes: Run stays
  anim->play("Idle");
  world.step(0.1f);
  EXPECT_EQ(anim->stateName(), "Run");
}

TEST_F(AnimatorTest, EachAnimatorKeepsItsOwnStateAsOthersComeAndGo) {
  // The subsystem keeps live animators' states side by side and closes up the gaps left by those
  // that go; an animator keeps its state while disabled.
  std::vector<Animator*> anims{anim};
  for (int i = 0; i < 3; ++i) {
    GameObject& g = world.createObject("Other" + std::to_string(i));
    anims.push_back(&g.addComponent<Animator>());
    anims.back()->controller = anim->controller;
  }
  // Four different states make a mix-up between animators show in the name. Steps of 0.125 are
  // exact in binary, so the times below can be compared with EXPECT_EQ.
  const char* states[] = {"Shake", "Fade", "Turn", "Shrink"};
  for (int i = 0; i < 4; ++i) anims[i]->play(states[i]);
  world.step(0.125f);
  anims[0]->setEnabled(false);
  anims[2]->setEnabled(false);
  EXPECT_EQ(anims[0]->stateName(), "Shake");
  EXPECT_EQ(anims[0]->stateTime(), 0.125f);
  world.step(0.125f);
  EXPECT_EQ(anims[1]->stateName(), "Fade");
  EXPECT_EQ(anims[1]->stateTime(), 0.25f);
  EXPECT_EQ(anims[3]->stateName(), "Shrink");
  EXPECT_EQ(anims[3]->stateTime(), 0.25f);
  EXPECT_EQ(anims[2]->stateTime(), 0.125f);
  anims[3]->play("Lean");  // reaches the animator where it now is
  anims[2]->setEnabled(true);
  world.step(0.125f);
  EXPECT_EQ(anims[3]->stateName(), "Lean");
  EXPECT_EQ(anims[3]->stateTime(), 0.125f);
  EXPECT_EQ(anims[2]->stateName(), "Idle");
  EXPECT_EQ(anims[1]->stateTime(), 0.375f);
  // The two that stayed enabled keep their relative order, and the one enabled again joins at the
  // end. The first is still disabled and therefore absent.
  std::vector<Animator*> expect{anims[1], anims[3], anims[2]};
  EXPECT_EQ(world.system<Animation>().animators(), expect);
}

// Each case holds one mistake and a piece of the message it must produce. Keys are counted from
// zero, so "key 1" is the second alpha key, whose time 0.5 comes before 1.
TEST(AnimationControllerTest, BadControllersFailToLoadWithTheReason) {
  struct Case {
    const char* json;
    const char* expect;
  } cases[] = {
      {R"({"name": "C", "kind": "AnimationController", "defaultState": "Nope", "states": [{"name": "A"}]})",
       "no state is named \"Nope\""},
      {R"({"name": "C", "kind": "AnimationController", "states": [{"name": "A", "alpha": [{"time": 1}, {"time": 0.5}]}]})",
       "state \"A\", alpha: key 1 comes before"},
      {R"({"name": "C", "kind": "AnimationController", "states": [{"name": "A"}], "transitions": [{"to": "B"}]})",
       "leads to the unknown state \"B\""},
      {R"({"name": "C", "kind": "AnimationController", "states": [{"name": "A"}, {"name": "A"}]})",
       "two states have this name"},
      {R"({"name": "C", "kind": "AnimationController", "states": [{"name": "A", "scale": [{"time": 0, "value": 1}]}]})",
       "expected [x, y, z]"},
  };
  for (auto& c : cases) {
    try {
      Content::fromFiles({{"anim/c.json", c.json}});
      // Reached only when loading did not throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << "loaded " << c.json;
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
    }
  }
}

}  // namespace
