#include "UiFixture.h"
#include "engine/content/Content.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

using namespace sw;
using namespace sw::test;

namespace {

using ButtonTest = UiFixture;

TEST_F(ButtonTest, ClicksOnlyWhenPressedAndReleasedInside) {
  // The button covers x 860..1060, y 440..640.
  auto& r = element("Buy", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
  auto& button = r.gameObject().addComponent<Button>();
  int clicks = 0;
  button.addListener([&] { ++clicks; });
  Vec2 in{960, 540}, in2{1000, 600}, out{200, 200};
  struct Case {
    const char* what;
    Vec2 down, up;
    int clicks;
  } cases[] = {
      {"down and up inside", in, in2, 1},
      {"dragged off before letting go", in, out, 0},
      {"came in from outside", out, in, 0},
      {"never touched it", out, out, 0},
  };
  for (auto& c : cases) {
    clicks = 0;
    input.pointerDown(1, c.down);
    frame();
    EXPECT_EQ(button.pressed(), c.down == in) << c.what;
    input.pointerMove(1, c.up);
    input.pointerUp(1, c.up);
    frame();
    EXPECT_EQ(clicks, c.clicks) << c.what;
    EXPECT_FALSE(button.pressed()) << c.what;
  }
}

TEST_F(ButtonTest, NonInteractableButtonIgnoresPressesAndShieldsWhatIsBelow) {
  auto& belowRect = element("Below", {0, 0}, {1, 1}, {}, {});
  auto& below = belowRect.gameObject().addComponent<Button>();
  auto& r = element("Buy", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
  auto& image = r.gameObject().addComponent<Image>();
  image.color = {1, 0.5f, 0, 1};
  auto& button = r.gameObject().addComponent<Button>();
  int clicks = 0, belowClicks = 0;
  button.addListener([&] { ++clicks; });
  below.addListener([&] { ++belowClicks; });

  button.setInteractable(false);
  EXPECT_LT(image.drawColor().a, 1.0f);  // drawn dimmed
  tap(1, {960, 540});
  button.click();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(belowClicks, 0);

  button.setInteractable(true);
  EXPECT_EQ(image.drawColor(), image.color);
  tap(1, {960, 540});
  EXPECT_EQ(clicks, 1);

  // Made non-interactable while held: letting go clicks nothing.
  input.pointerDown(1, {960, 540});
  frame();
  button.setInteractable(false);
  input.pointerUp(1, {960, 540});
  frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HoldButtonReportsPressAndReleaseOfItsOwnPointer) {
  auto& rec = world.createObject("Rec").addComponent<Recorder>();
  auto& r = element("Fire", {1, 0}, {1, 0}, {-150, 150}, {200, 200});
  auto& fire = r.gameObject().addComponent<HoldButton>();
  fire.onPress.calls.push_back(callOn(rec, "Record", ArgKind::Float));
  fire.onPress.calls.back().arg.f = 1;
  fire.onRelease.calls.push_back(callOn(rec, "Record", ArgKind::Float));
  Vec2 on = r.screenRect().center();

  input.pointerDown(1, on);
  frame();
  EXPECT_TRUE(fire.held());
  input.pointerDown(2, on);  // a second finger on the held control changes nothing
  input.pointerUp(2, on);
  input.pointerMove(1, {100, 100});  // sliding off keeps firing
  frame();
  EXPECT_TRUE(fire.held());
  input.pointerUp(1, {100, 100});
  frame();
  EXPECT_FALSE(fire.held());
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"value 1.000000", "value 0.000000"}));

  // Hidden while held: released at once.
  rec.calls.clear();
  input.pointerDown(1, on);
  frame();
  r.gameObject().setActive(false);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"value 1.000000", "value 0.000000"}));
  input.pointerUp(1, on);
  frame();
  EXPECT_EQ(rec.calls.size(), 2u);
}

// Level data wires a button's designer actions; game code adds and removes its own.
TEST(ButtonWiringTest, RuntimeListenersComeAndGoWhileDesignerActionsStay) {
  auto content = Content::fromFiles({{"scenes/Menu.json", R"({"objects": [
    {"name": "Score", "components": [{"type": "Recorder"}]},
    {"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}, {"type": "UIRect"}],
     "children": [
       {"name": "Play", "components": [
         {"type": "UIRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 120]},
         {"type": "Image", "color": "#20A0FF"},
         {"type": "Button", "onClick": [{"target": "Score", "call": "Recorder.Count"},
                                        {"target": "Score", "call": "Recorder.Record", "arg": 2}]}]},
       {"name": "Volume", "components": [
         {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [400, 40]},
         {"type": "Slider", "maxValue": 10, "value": 30, "onValueChanged": [{"target": "Score", "call": "Recorder.Record"}]}]}
     ]}
  ]})"}});
  World world(content.get());
  auto& input = world.system<Input>();
  input.setScreenSize({1920, 1080});
  ASSERT_TRUE(world.loadSceneNow("Menu"));
  auto* rec = world.findByName("Score")->getComponent<Recorder>();
  auto* play = world.findByName("Play")->getComponent<Button>();
  ASSERT_NE(play, nullptr);
  auto tapPlay = [&] {
    input.pointerDown(7, {960, 540});
    input.pointerUp(7, {960, 540});
    world.step(0.016f);
  };

  play->addListener([&] { rec->calls.push_back("first"); });
  int second = play->addListener([&] { rec->calls.push_back("second"); });
  play->addListener([&] { rec->calls.push_back("third"); });
  play->removeListener(second);
  tapPlay();
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"count", "value 2.000000", "first", "third"}));

  rec->calls.clear();
  play->removeAllListeners();
  tapPlay();
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"count", "value 2.000000"}));

  // The slider's designer call takes the new value; the loaded value was brought into range.
  rec->calls.clear();
  auto* volume = world.findByName("Volume")->getComponent<Slider>();
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->value(), 10);
  volume->setValue(4);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"value 4.000000"}));
}

// A key clicks the shown buttons it names; one that a click of the same press brings up waits for
// the next press, so a key that opens a page and closes it again does not do both at once; one
// under a page waits as a tap would.
TEST_F(ButtonTest, AKeyClicksTheButtonsShownAsItWentDown) {
  auto& open = element("Open", {0, 0}, {0, 0}, {}, {100, 100}).gameObject().addComponent<Button>();
  auto& close = element("Close", {1, 1}, {1, 1}, {}, {100, 100}).gameObject().addComponent<Button>();
  auto& other =
      element("Other", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100}).gameObject().addComponent<Button>();
  open.clickKey = close.clickKey = Key::L;
  other.clickKey = Key::Digit1;
  close.gameObject().setActive(false);
  std::vector<std::string> clicks;
  open.addListener([&] {
    clicks.push_back("open");
    open.gameObject().setActive(false);
    close.gameObject().setActive(true);
  });
  close.addListener([&] { clicks.push_back("close"); });
  other.addListener([&] { clicks.push_back("other"); });
  input.keyDown(Key::L);
  frame();
  EXPECT_EQ(clicks, std::vector<std::string>{"open"});
  input.keyDown(Key::L);  // held: no second press
  frame();
  input.keyUp(Key::L);
  input.keyDown(Key::L);
  frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"open", "close"}));
  // A page drawn over the button keeps its key, as it would keep a tap.
  element("Cover", {0, 0}, {1, 1}, {}, {}).gameObject().addComponent<Image>();
  input.keyUp(Key::L);
  input.keyDown(Key::L);
  input.keyDown(Key::Digit1);
  frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"open", "close"}));
}

}  // namespace
