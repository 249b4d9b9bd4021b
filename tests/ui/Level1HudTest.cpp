// The first level's on-screen controls on phone screens of every shape, worked by touch and by
// the keys the desktop and browser front-ends share.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/scene/World.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIHitTest.h"
#include "engine/ui/UIRect.h"
#include "game/core/BoolVariable.h"
#include "game/core/FloatVariable.h"
#include "platform/controls/KeyboardControls.h"

using namespace sw;

namespace {

struct Level1Hud : ::testing::Test {
  std::unique_ptr<Content> content = Content::loadDirectory(std::string(SW_SOURCE_DIR) + "/content");
  World world{content.get(), 3};
  Input& input = world.system<Input>();
  FloatingJoystick* stick = nullptr;
  HoldButton* fire = nullptr;

  void SetUp() override {
    ASSERT_TRUE(world.loadSceneNow("Level1"));
    stick = world.findFirst<FloatingJoystick>();
    GameObject* f = world.findByName("FireButton");
    fire = f ? f->getComponent<HoldButton>() : nullptr;
    ASSERT_NE(stick, nullptr);
    ASSERT_NE(fire, nullptr);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(1.0f / 60);
  }
  Vec3 hero() const { return world.findWithTag("Player")->transform().position(); }
};

// Landscape and portrait phones, a square window, a tablet and a very wide window.
const Vec2 kScreens[] = {{1280, 720}, {2532, 1170}, {1170, 2532}, {720, 1280},
                         {800, 800},  {2048, 1536}, {3440, 1000}};

void expectRect(const Rect& r, Rect want, const char* what, Vec2 screen) {
  EXPECT_NEAR(r.x, want.x, 0.01f) << what << " at " << screen.x << "x" << screen.y;
  EXPECT_NEAR(r.y, want.y, 0.01f) << what << " at " << screen.x << "x" << screen.y;
  EXPECT_NEAR(r.w, want.w, 0.01f) << what << " at " << screen.x << "x" << screen.y;
  EXPECT_NEAR(r.h, want.h, 0.01f) << what << " at " << screen.x << "x" << screen.y;
}

TEST_F(Level1Hud, TheStickTakesTheLeftHalfAndFireTheRightHalfOfEveryScreen) {
  for (Vec2 s : kScreens) {
    input.setScreenSize(s);
    expectRect(stick->rect()->screenRect(), {0, 0, s.x / 2, s.y}, "stick area", s);
    expectRect(fire->rect()->screenRect(), {s.x / 2, 0, s.x / 2, s.y}, "fire area", s);
    // Corners and the middle line reach the right control, whatever is drawn there.
    struct Probe {
      Vec2 at;
      UIControl* want;
    } probes[] = {
        {{0, 0}, stick},  {{0, s.y}, stick}, {{s.x / 2 - 1, s.y / 2}, stick}, {{s.x / 2 + 1, s.y / 2}, fire},
        {{s.x, 0}, fire}, {{s.x, s.y}, fire}};
    for (auto& p : probes) {
      UIRect* hit = UIHitTest::topmost(world, p.at);
      UIControl* got = hit ? hit->getComponentInParent<UIControl>() : nullptr;
      EXPECT_EQ(got, p.want) << "at (" << p.at.x << ", " << p.at.y << ") on " << s.x << "x" << s.y;
    }
  }
}

TEST_F(Level1Hud, EveryScreenTextBoxStaysInsideTheScreenWidth) {
  std::vector<TextLabel*> labels;
  world.findAll(labels);
  for (Vec2 s : kScreens) {
    input.setScreenSize(s);
    for (TextLabel* l : labels) {
      if (l->worldSpace || !l->getComponent<UIRect>()) continue;
      Rect r = l->getComponent<UIRect>()->screenRect();
      EXPECT_GE(r.x, -0.01f) << l->gameObject().name() << " at " << s.x << "x" << s.y;
      EXPECT_LE(r.x + r.w, s.x + 0.01f) << l->gameObject().name() << " at " << s.x << "x" << s.y;
    }
  }
}

TEST_F(Level1Hud, ATouchOnTheVeryLeftEdgeSteersTheHero) {
  input.setScreenSize({1170, 2532});
  frames(2);
  Vec3 before = hero();
  input.pointerDown(1, {0, 1200});
  frames(1);
  for (int i = 1; i <= 6; ++i) {
    input.pointerMove(1, {i * 30.0f, 1200});
    frames(1);
  }
  EXPECT_GT(stick->horizontal(), 0.5f);
  frames(30);
  EXPECT_GT(hero().x - before.x, 0.5f);
  input.pointerUp(1, {180, 1200});
  frames(1);
  EXPECT_EQ(stick->direction(), Vec2{});
}

TEST_F(Level1Hud, KeysSteerFireAndPause) {
  input.setScreenSize({2532, 1170});
  KeyboardControls keys;
  auto step = [&](int n) {
    for (int i = 0; i < n; ++i) {
      keys.update(world);
      world.step(1.0f / 60);
    }
  };
  auto* shooting = content->asset<BoolVariable>("Shooting");
  ASSERT_NE(shooting, nullptr);
  step(2);
  Vec3 start = hero();

  keys.keyDown(world, Key::W);
  keys.keyDown(world, Key::Right);
  step(30);
  EXPECT_NEAR(stick->horizontal(), 0.7071f, 1e-3f);
  EXPECT_NEAR(stick->vertical(), 0.7071f, 1e-3f);
  Vec3 moved = hero();
  EXPECT_GT(moved.x - start.x, 0.5f);
  EXPECT_GT(moved.z - start.z, 0.5f);

  // The round button inside the fire area shows that it is held.
  Image* picture = fire->gameObject().transform().child(0)->gameObject().getComponent<Image>();
  ASSERT_NE(picture, nullptr);
  keys.keyDown(world, Key::Space);
  step(1);
  EXPECT_TRUE(fire->held());
  EXPECT_TRUE(shooting->Value);
  EXPECT_NE(picture->drawColor(), picture->color);
  keys.keyUp(world, Key::Space);
  step(1);
  EXPECT_FALSE(fire->held());
  EXPECT_FALSE(shooting->Value);
  EXPECT_EQ(picture->drawColor(), picture->color);

  // Losing the keyboard lets go of everything.
  keys.keyDown(world, Key::Space);
  step(1);
  keys.releaseAll(world);
  step(1);
  EXPECT_FALSE(fire->held());
  EXPECT_EQ(stick->direction(), Vec2{});
  EXPECT_FALSE(input.keyHeld(Key::W));

  keys.keyDown(world, Key::Escape);
  step(1);
  EXPECT_EQ(world.timeScale(), 0.0f);
  keys.keyUp(world, Key::Escape);
  keys.keyDown(world, Key::Escape);
  step(1);
  EXPECT_EQ(world.timeScale(), 1.0f);
}

// The number keys buy the panel's kinds on the square under the hero and L opens and closes the
// loadout page, which stops the game; no key reaches the buttons that the pause screen covers.
TEST_F(Level1Hud, KeysBuyTowersAndOpenTheLoadoutPage) {
  KeyboardControls keys;
  auto press = [&](Key k) {
    keys.keyDown(world, k);
    frames(1);
    keys.keyUp(world, k);
    frames(1);
  };
  auto* souls = content->asset<FloatVariable>("PlayerInGameCurrency");
  ASSERT_NE(souls, nullptr);
  frames(2);
  GameObject& page = *world.findByName("LoadoutPage");
  GameObject& pause = *world.findByName("PauseScreen");

  press(Key::Escape);
  ASSERT_TRUE(pause.activeSelf());
  press(Key::L);
  press(Key::Digit1);
  EXPECT_FALSE(page.activeSelf());
  EXPECT_EQ(souls->RuntimeValue, 10);
  press(Key::Escape);
  ASSERT_FALSE(pause.activeSelf());

  press(Key::Digit2);  // the slow tower is not in the loadout: its button is hidden
  EXPECT_EQ(souls->RuntimeValue, 10);
  press(Key::Digit1);
  EXPECT_EQ(souls->RuntimeValue, 0);

  press(Key::L);
  EXPECT_TRUE(page.activeSelf());
  EXPECT_EQ(world.timeScale(), 0.0f);
  press(Key::L);
  EXPECT_FALSE(page.activeSelf());
  EXPECT_EQ(world.timeScale(), 1.0f);
}

}  // namespace
