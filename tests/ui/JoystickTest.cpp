#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"

using namespace sw;
using namespace sw::test;

namespace {

struct JoystickTest : UiFixture {
  FloatingJoystick* stick = nullptr;
  UIRect* base = nullptr;
  UIRect* knob = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    auto& area = element("StickArea", {0, 0}, {0.5f, 1}, {}, {});  // the left half
    base = &element("Base", {0, 0}, {0, 0}, {}, {240, 240}, &area.gameObject());
    base->gameObject().addComponent<Image>().raycastTarget = false;
    knob = &element("Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100}, &base->gameObject());
    auto j = std::make_unique<FloatingJoystick>();
    j->handleRange = 100;
    j->deadZone = 0.2f;
    j->background = base;
    j->handle = knob;
    stick = static_cast<FloatingJoystick*>(&area.gameObject().addComponent(std::move(j)));
  }
  void drag(int id, Vec2 p) {
    input.pointerMove(id, p);
    frame();
  }
};

TEST_F(JoystickTest, AppearsUnderTheFingerAndReadsTheDragWithADeadZone) {
  EXPECT_FALSE(base->gameObject().activeSelf());
  input.pointerDown(1, {300, 300});
  frame();
  EXPECT_TRUE(stick->held());
  EXPECT_TRUE(base->gameObject().activeSelf());
  EXPECT_NEAR(base->screenRect().center().x, 300, 1e-3f);
  EXPECT_NEAR(base->screenRect().center().y, 300, 1e-3f);

  struct Case {
    Vec2 at;
    float h, v;
  } cases[] = {
      {{350, 300}, 0.5f, 0},     // half the range to the right
      {{300, 250}, 0, -0.5f},    // down
      {{310, 305}, 0, 0},        // inside the dead zone
      {{300, 700}, 0, 1},        // beyond the range: held to the rim
      {{600, 700}, 0.6f, 0.8f},  // diagonal beyond the range keeps its direction
      {{240, 380}, -0.6f, 0.8f},
  };
  for (auto& c : cases) {
    drag(1, c.at);
    EXPECT_NEAR(stick->horizontal(), c.h, 1e-5f) << c.at.x << "," << c.at.y;
    EXPECT_NEAR(stick->vertical(), c.v, 1e-5f) << c.at.x << "," << c.at.y;
  }
  EXPECT_NEAR(knob->anchoredPosition.x, -60, 1e-3f);  // the knob shows the reading
  EXPECT_NEAR(knob->anchoredPosition.y, 80, 1e-3f);

  input.pointerUp(1, {240, 380});
  frame();
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(stick->horizontal(), 0);
  EXPECT_EQ(stick->vertical(), 0);
  EXPECT_FALSE(base->gameObject().activeSelf());

  // A touch on the right half is not the stick's.
  input.pointerDown(2, {1500, 300});
  input.pointerMove(2, {1600, 300});
  frame();
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(stick->horizontal(), 0);
}

TEST_F(JoystickTest, HandleRangeIsInCanvasUnits) {
  input.setScreenSize({3840, 2160});  // twice the reference: 100 units are 200 pixels
  input.pointerDown(1, {600, 600});
  input.pointerMove(1, {700, 600});
  frame();
  EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-5f);
}

// A finger steers while another holds fire and a third taps a buy button.
TEST_F(JoystickTest, SeveralPointersWorkSeveralControlsAtOnce) {
  auto& fireRect = element("Fire", {1, 0}, {1, 0}, {-150, 150}, {200, 200});
  auto& fire = fireRect.gameObject().addComponent<HoldButton>();
  auto& buyRect = element("Buy", {1, 1}, {1, 1}, {-150, -100}, {200, 100});
  auto& buy = buyRect.gameObject().addComponent<Button>();
  int bought = 0;
  buy.addListener([&] { ++bought; });

  input.pointerDown(1, {300, 300});
  input.pointerMove(1, {400, 300});
  input.pointerDown(2, fireRect.screenRect().center());
  EXPECT_EQ(stick->horizontal(), 0);  // nothing happens before the frame
  frame();
  EXPECT_NEAR(stick->horizontal(), 1, 1e-5f);
  EXPECT_TRUE(fire.held());

  input.pointerDown(3, buyRect.screenRect().center());
  input.pointerMove(1, {300, 200});  // the stick moves while the tap happens
  input.pointerMove(2, fireRect.screenRect().center() + Vec2{10, 0});
  input.pointerUp(3, buyRect.screenRect().center());
  frame();
  EXPECT_EQ(bought, 1);
  EXPECT_NEAR(stick->horizontal(), 0, 1e-5f);
  EXPECT_NEAR(stick->vertical(), -1, 1e-5f);
  EXPECT_TRUE(fire.held());
  // Another finger landing on the stick's area while it is held does not take it over.
  input.pointerDown(4, {100, 900});
  input.pointerMove(4, {200, 900});
  frame();
  EXPECT_NEAR(stick->vertical(), -1, 1e-5f);

  input.pointerUp(2, fireRect.screenRect().center());
  frame();
  EXPECT_FALSE(fire.held());
  EXPECT_TRUE(stick->held());
  EXPECT_TRUE(input.pointerOnUI(1));
  input.pointerUp(1, {300, 200});
  input.pointerUp(4, {200, 900});
  frame();
  EXPECT_FALSE(stick->held());
  EXPECT_TRUE(input.pointers().empty());
}

}  // namespace
