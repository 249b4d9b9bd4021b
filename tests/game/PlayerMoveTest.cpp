#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/LineDrawer.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/PointerEvent.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/FloatVariable.h"
#include "game/player/PlayerMove.h"
#include "game/towers/TowersDefault.h"

using namespace sw;
using namespace sw::test;

namespace {

const std::map<std::string, std::string> kFiles = {
    {"project.json", R"({"layers": {"9": "Player", "11": "Tower"}, "tags": ["Player"]})"},
    {"assets/hero.json", R"({"assets": [
      {"name": "HeroSpeed", "kind": "FloatVariable", "Value": 4},
      {"name": "Hum", "kind": "AudioClip", "duration": 1, "layers": [{"wave": "Sine", "startFrequency": 220}]}
    ]})"},
    {"templates/Tower.json", R"({"name": "Tower", "layer": "Tower",
      "components": [{"type": "BoxCollider", "size": [1, 2, 1]}, {"type": "TowersDefault", "ActivateEveryX": 100}]})"},
    {"scenes/Field.json", R"({"objects": [
      {"name": "Sfx", "components": [{"type": "SFXAudioManager", "sounds": [
        {"name": "PlayerMove", "clip": "Hum", "loop": true}, {"name": "PlayerBeam", "clip": "Hum", "loop": true}]}]},
      {"name": "Stick", "components": [{"type": "FloatingJoystick", "handleRange": 100, "deadZone": 0.1}]},
      {"name": "Hero", "tag": "Player", "layer": "Player", "components": [
        {"type": "CharacterMover"},
        {"type": "PlayerMove", "_moveSpeed": "HeroSpeed", "controller": "Hero", "towerLayer": ["Tower"],
         "powerUpBeamPos": "Hero/BeamStart", "LR": "Hero/Beam", "playerBeamFX": "Hero/BeamFX"}],
       "children": [
        {"name": "Body", "components": [{"type": "Animator"}]},
        {"name": "BeamStart", "position": [0, 1.5, 0.5]},
        {"name": "Beam", "components": [{"type": "LineDrawer"}]},
        {"name": "BeamFX"}]}
    ]})"},
};

constexpr float kDt = 1.0f / 64;

struct PlayerMoveTest : ::testing::Test {
  GameWorld g{kFiles};
  GameObject* hero = nullptr;
  PlayerMove* move = nullptr;
  FloatingJoystick* stick = nullptr;
  LineDrawer* line = nullptr;
  GameObject* fx = nullptr;

  void SetUp() override {
    ASSERT_TRUE(g.world->loadSceneNow("Field"));
    hero = &g.object("Hero");
    move = hero->getComponent<PlayerMove>();
    stick = g.object("Stick").getComponent<FloatingJoystick>();
    line = g.object("Beam").getComponent<LineDrawer>();
    fx = &g.object("BeamFX");
    g.world->step(kDt);
  }
  // Holds the stick deflected by (h, v) of its range; (0, 0) lets go.
  void steer(float h, float v) {
    if (h == 0 && v == 0) {
      stick->pointerUp(PointerEvent{1, {}, {}, {}}, true);
      return;
    }
    if (!stick->held()) stick->pointerDown(PointerEvent{1, {500, 500}, {500, 500}, {}});
    stick->pointerDrag(PointerEvent{1, {500 + h * 100, 500 + v * 100}, {500, 500}, {}});
  }
  TowersDefault& tower(Vec3 at) {
    return *g.world->instantiate(*g.content->findTemplate("Tower"), at, Quat::identity())
                .getComponent<TowersDefault>();
  }
  bool playing(const char* name) { return SFXAudioManager::instance->IsPlaying(name); }
  AudioSource& beamSource() { return *SFXAudioManager::instance->sounds[1].source; }
  bool running() { return g.object("Body").getComponent<Animator>()->getBool("IsRunning"); }
  bool beamShown() { return line->enabled() && fx->activeSelf(); }
  bool beamHidden() { return !line->enabled() && !fx->activeSelf(); }
};

TEST_F(PlayerMoveTest, AnyDeflectionMovesAtFullSpeedAlongWorldAxesAndFacesTheWay) {
  struct Case {
    float h, v;
    Vec3 way;
  } cases[] = {
      {0, 1, {0, 0, 1}},       // straight up is world +z
      {0, 0.5f, {0, 0, 1}},    // half way: same speed
      {1, 0, {1, 0, 0}},       // right is world +x
      {-0.3f, 0, {-1, 0, 0}},  // a small push left
      {0.6f, -0.8f, {0.6f, 0, -0.8f}},
  };
  g.object("Hero").transform().setRotation(Quat::euler(0, 30, 0));  // the hero's own facing plays no part
  for (auto& c : cases) {
    steer(c.h, c.v);
    g.world->step(kDt);  // physics runs before the frame step: from now on at the new velocity
    Vec3 start = hero->transform().position();
    g.steps(64, kDt);  // one second, fifty physics steps
    Vec3 moved = hero->transform().position() - start;
    EXPECT_NEAR(moved.magnitude(), 4.0f, 0.1f) << c.h << "," << c.v;
    EXPECT_NEAR(Vec3::dot(moved.normalized(), c.way), 1.0f, 1e-4f) << c.h << "," << c.v;
    EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
    EXPECT_NEAR(Vec3::dot(hero->transform().forward(), c.way), 1.0f, 1e-4f) << c.h << "," << c.v;
    EXPECT_TRUE(running());
    EXPECT_TRUE(playing("PlayerMove"));
    steer(0, 0);
  }
  g.world->step(kDt);
  EXPECT_FALSE(running());
  EXPECT_FALSE(playing("PlayerMove"));
  EXPECT_EQ(move->_moveVelocity, Vec3::zero());
}

TEST_F(PlayerMoveTest, SpeedIsReadLiveAndPausedStickKeepsFacingAndPlace) {
  steer(1, 0);
  g.world->step(kDt);
  g.asset<FloatVariable>("HeroSpeed").RuntimeValue = 8;
  g.world->step(kDt);
  EXPECT_EQ(move->_moveVelocity, Vec3(8, 0, 0));

  g.world->setTimeScale(0);
  Quat facing = hero->transform().rotation();
  Vec3 at = hero->transform().position();
  steer(0, 1);
  g.steps(4, kDt);
  EXPECT_NEAR(Quat::angle(hero->transform().rotation(), facing), 0.0f, 1e-3f);
  EXPECT_EQ(hero->transform().position(), at);
  g.world->setTimeScale(1);
  g.world->step(kDt);
  EXPECT_NEAR(Vec3::dot(hero->transform().forward(), Vec3::forward()), 1.0f, 1e-4f);
}

TEST_F(PlayerMoveTest, BeamsToTheNearestTowerAtHalfUnitHeightAndHandsOver) {
  // Nothing in range, no target: line and effect go out, no beam sound.
  line->setEnabled(true);
  fx->setActive(true);
  g.world->step(kDt);
  EXPECT_TRUE(beamHidden());
  EXPECT_FALSE(playing("PlayerBeam"));

  // Equal distances: the tower the query gives first (the older one) wins.
  auto& a = tower({3, 4, 0});
  auto& b = tower({0, 0, -5});
  auto& far = tower({0, 0, 6});  // outside the range of 5
  g.world->step(kDt);
  EXPECT_TRUE(a.powerdUp);
  EXPECT_FALSE(b.powerdUp);
  EXPECT_FALSE(far.powerdUp);
  EXPECT_EQ(move->closestTowerObj.get(), &a.gameObject());
  EXPECT_TRUE(beamShown());
  EXPECT_EQ(line->position(0), g.object("BeamStart").transform().position());
  EXPECT_EQ(line->position(1), Vec3(3, 0.5f, 0));  // the tower stands at height 4
  EXPECT_TRUE(playing("PlayerBeam"));
  EXPECT_EQ(move->closestDist, 5.0f);

  // A nearer tower takes over in the first frame it is in the query.
  auto& c = tower({0, 0, -2});
  g.world->step(kDt);
  EXPECT_FALSE(a.powerdUp);
  EXPECT_TRUE(c.powerdUp);
  EXPECT_TRUE(beamShown());
  EXPECT_EQ(line->position(1), Vec3(0, 0.5f, -2));

  // The target goes (towers are deactivated when destroyed): the next nearest takes over.
  c.gameObject().setActive(false);
  g.world->step(kDt);
  EXPECT_FALSE(c.powerdUp);
  EXPECT_TRUE(a.powerdUp);
  EXPECT_EQ(line->position(1), Vec3(3, 0.5f, 0));
}

TEST_F(PlayerMoveTest, MovingBreaksTheBeamAndFadesItsSoundOnce) {
  auto& t = tower({2, 0, 0});
  g.world->step(kDt);
  ASSERT_TRUE(t.powerdUp);
  ASSERT_TRUE(playing("PlayerBeam"));

  steer(0, 1);
  g.world->step(kDt);
  EXPECT_FALSE(t.powerdUp);
  EXPECT_FALSE(move->closestTowerObj);
  EXPECT_TRUE(beamHidden());
  RoutineHandle fade = move->fadeCO;
  ASSERT_TRUE(fade);
  EXPECT_TRUE(playing("PlayerBeam"));
  // Started at once (one step down) and resumed at the end of the frame (a second one).
  EXPECT_NEAR(beamSource().volume, 1 - 2 * kDt / 0.5f, 1e-5f);

  g.steps(16, kDt);  // a quarter second on: still the same single fade, half way down
  EXPECT_EQ(move->fadeCO, fade);
  EXPECT_NEAR(beamSource().volume, 1 - 18 * kDt / 0.5f, 1e-4f);
  g.steps(20, kDt);
  EXPECT_FALSE(playing("PlayerBeam"));
  EXPECT_EQ(beamSource().volume, 1.0f);  // the fade puts the volume back when done
  EXPECT_EQ(move->fadeCO, fade);         // kept until the next beam finds the sound silent

  // Standing still in range again: the old handle is cleared and the beam sound starts again.
  steer(0, 0);
  g.world->step(kDt);
  EXPECT_TRUE(t.powerdUp);
  EXPECT_FALSE(move->fadeCO);
  EXPECT_TRUE(playing("PlayerBeam"));
}

TEST_F(PlayerMoveTest, PausedStandingStillSilencesTheBeamButKeepsIt) {
  auto& t = tower({0, 0, 2});
  g.world->step(kDt);
  ASSERT_TRUE(playing("PlayerBeam"));
  g.world->setTimeScale(0);
  for (int i = 0; i < 3; ++i) {
    g.world->step(kDt);
    EXPECT_FALSE(playing("PlayerBeam"));
    EXPECT_TRUE(t.powerdUp);
    EXPECT_TRUE(beamShown());
  }
  g.world->setTimeScale(1);
  g.world->step(kDt);
  EXPECT_TRUE(playing("PlayerBeam"));
}

TEST_F(PlayerMoveTest, StaleTargetKeepsPowerAndTurnsTheHeroUntilItMoves) {
  auto& t = tower({4, 0, 0});
  g.world->step(kDt);
  ASSERT_TRUE(t.powerdUp);
  // Out of range now, but still the target.
  t.transform().setPosition({0, 0, -9});
  g.world->step(kDt);
  EXPECT_TRUE(beamHidden());
  EXPECT_TRUE(t.powerdUp);
  EXPECT_EQ(move->closestTowerObj.get(), &t.gameObject());

  // The hero turns part of the way each frame (factor frame time x 5), never past the target.
  Quat wanted = Quat::lookRotation({0, 0, -1});
  float before = Quat::angle(hero->transform().rotation(), wanted);
  g.world->step(kDt);
  float after = Quat::angle(hero->transform().rotation(), wanted);
  EXPECT_LT(after, before);
  EXPECT_GT(after, 0.5f * before);
  g.steps(200, kDt);
  EXPECT_NEAR(Quat::angle(hero->transform().rotation(), wanted), 0.0f, 0.5f);

  steer(1, 0);
  g.world->step(kDt);
  EXPECT_FALSE(t.powerdUp);
  EXPECT_FALSE(move->closestTowerObj);
}

TEST_F(PlayerMoveTest, ATargetRemovedFromTheSceneLeavesNoBeamBehind) {
  auto& t = tower({2, 0, 0});
  g.world->step(kDt);
  ASSERT_TRUE(beamShown());
  g.world->destroy(t.gameObject());
  g.world->step(kDt);  // gone at the end of this frame, still beamed at during it
  steer(0, 1);
  g.world->step(kDt);
  EXPECT_FALSE(move->closestTowerObj);
  EXPECT_TRUE(beamHidden());
}

}  // namespace
