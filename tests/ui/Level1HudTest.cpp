// The first level's on-screen controls on phone screens of every shape, worked by touch and by
// the keys the desktop and browser front-ends share.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "engine/ui/Button.h"
#include "game/core/BoolVariable.h"
#include "game/core/FloatVariable.h"
#include "game/upgrades/RandomUpgradeSelect.h"
#include "game/upgrades/StatBoost.h"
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

// Phones held upright and sideways (a tall one, a small one, a 4:3 tablet), then desktop windows
// and a very wide window, where a mouse points and no finger size applies.
struct Screen {
  Vec2 size;
  bool touch;
};
const Screen kScreens[] = {{{390, 844}, true},    {{844, 390}, true},    {{1170, 2532}, true},
                           {{2532, 1170}, true},  {{720, 1280}, true},   {{360, 640}, true},
                           {{640, 360}, true},    {{1536, 2048}, true},  {{2048, 1536}, true},
                           {{1280, 720}, false},  {{1920, 1080}, false}, {{800, 800}, false},
                           {{3440, 1000}, false}};

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The controls a thumb works and the souls label: none lies over another and each stays on
// screen; on a touch screen each control is big enough for a finger (a tenth of the short side,
// about 40 points on a phone) and a touch in its middle reaches it.
TEST_F(Level1Hud, ControlsNeverOverlapAndStayOnScreenInEveryShape) {
  struct Control {
    const char* name;
    GameObject* object;
    bool touched;
  };
  std::vector<Control> controls = {{"Joystick", &stick->gameObject(), true},
                                   {"FireButton", &fire->gameObject(), true},
                                   {"PauseButton", world.findByName("PauseButton"), true},
                                   {"LoadoutButton", world.findByName("LoadoutButton"), true},
                                   {"SoulsCounter", world.findByName("SoulsCounter"), false}};
  for (const char* buy : {"BuyDamage", "BuySlow", "BuyPlague", "BuyNecrotic", "BuyRange"})
    controls.push_back({buy, world.findByName(buy), true});
  for (const Control& c : controls) ASSERT_NE(c.object, nullptr) << c.name;
  UIRect* picture = fire->gameObject().transform().child(0)->gameObject().getComponent<UIRect>();
  ASSERT_NE(picture, nullptr);

  for (const Screen& screen : kScreens) {
    const Vec2 s = screen.size;
    input.setScreenSize(s);
    const std::string on = " on " + std::to_string(int(s.x)) + "x" + std::to_string(int(s.y));
    for (size_t i = 0; i < controls.size(); ++i) {
      const Control& c = controls[i];
      const Rect r = c.object->getComponent<UIRect>()->screenRect();
      const std::string at = c.name + on;
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= s.x && r.y + r.h <= s.y) << at << " leaves the screen";
      for (size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(overlap(r, controls[j].object->getComponent<UIRect>()->screenRect()))
            << at << " overlaps " << controls[j].name;
      if (!screen.touch || !c.touched) continue;
      EXPECT_GE(std::min(r.w, r.h), std::min(s.x, s.y) / 10) << at << " is smaller than a finger";
      if (!c.object->activeInHierarchy()) continue;  // a kind left out of the loadout
      UIRect* hit = UIHitTest::topmost(world, r.center());
      UIControl* got = hit ? hit->getComponentInParent<UIControl>() : nullptr;
      EXPECT_TRUE(got && &got->gameObject() == c.object)
          << "a touch in the middle of " << at << " reaches " << (hit ? hit->gameObject().name() : "nothing");
    }
    // The round FIRE picture lies wholly inside the fire control, so all of it fires.
    const Rect area = fire->rect()->screenRect(), p = picture->screenRect();
    EXPECT_TRUE(area.contains(p.min()) && area.contains(p.max())) << "FIRE picture" << on;
  }
}

TEST_F(Level1Hud, EveryScreenTextBoxStaysInsideTheScreenWidth) {
  std::vector<TextLabel*> labels;
  world.findAll(labels);
  for (const Screen& screen : kScreens) {
    const Vec2 s = screen.size;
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

TEST_F(Level1Hud, NumberKeysTouchThePlacesOfTheUpgradeChoice) {
  input.setScreenSize({2532, 1170});
  KeyboardControls keys;
  auto step = [&](int n) {
    for (int i = 0; i < n; ++i) {
      keys.update(world);
      world.step(1.0f / 60);
    }
  };
  auto* select = world.findFirst<RandomUpgradeSelect>(true);
  ASSERT_NE(select, nullptr);
  GameObject& panel = select->gameObject();
  step(2);
  // Without an open choice the number keys touch nothing.
  keys.keyDown(world, Key::Digit2);
  step(1);
  EXPECT_EQ(input.pointer(KeyboardControls::kChoicePointer), nullptr);
  keys.keyUp(world, Key::Digit2);

  content->asset<FloatVariable>("PlayerCurrentExp")->RuntimeValue = 10;
  step(2);
  ASSERT_TRUE(panel.activeSelf());
  ASSERT_EQ(world.timeScale(), 0.0f);
  ASSERT_NE(select->button2.get(), nullptr);
  FloatVariable* second = select->button2->getComponent<StatBoost>()->target;
  std::vector<float> before;
  for (Button* b : {select->button1.get(), select->button3.get()})
    before.push_back(b->getComponent<StatBoost>()->target->RuntimeValue);
  float secondBefore = second->RuntimeValue;

  keys.keyDown(world, Key::Digit2);
  step(1);
  EXPECT_TRUE(panel.activeSelf());  // a touch chooses as it lifts
  keys.keyUp(world, Key::Digit2);
  step(1);
  EXPECT_NE(second->RuntimeValue, secondBefore);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(world.timeScale(), 1.0f);
  EXPECT_EQ(select->PowerUpButtons.size(), 5u);
  int i = 0;
  for (Button* b : {select->button1.get(), select->button3.get()}) {
    FloatVariable* other = b->getComponent<StatBoost>()->target;
    if (other != second) {
      EXPECT_EQ(other->RuntimeValue, before[static_cast<size_t>(i)]);
    }
    ++i;
  }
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
