/*
 * Tests timed text scripts that stand in for a player's fingers and keys. Parsing either yields a
 * list of commands or throws an error naming the line, and the first test pins those messages word
 * for word. The other two load a small canvas and run frames in which the script is fed the
 * current time before the world steps, so input given in a frame is acted on in that same frame.
 * Their results are read from the controls, not from the script.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/content/Content.h"
#include "engine/scene/World.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"

using namespace sw;

namespace {

// Numbers must be plain, finite and used up to their last character, so nan, inf, 0x1 and 1s are
// refused. A joystick value must also fit a float, which 1e39 does not. Quoted text is escaped and
// cut after 40 characters of the input: the row of 50 z's keeps its opening quote and 39 of them.
// The length limit holds for comments and blank lines too.
TEST(InputScript, RejectsBadLinesWithTheirNumber) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"jump", "input script line 1: expected a time, got \"jump\""},
      {"1 dance", "input script line 1: unknown command \"dance\""},
      {"# fine\n2 joystick 2 0", "input script line 2: joystick values go from -1 to 1"},
      {"1 joystick 0", "input script line 1: joystick takes two numbers"},
      {"1 joystick nan 0", "input script line 1: joystick takes two numbers"},
      {"1 joystick 0 inf", "input script line 1: joystick takes two numbers"},
      {"1 joystick 0 1e39", "input script line 1: joystick takes two numbers"},
      {"1 joystick 0.5x 0", "input script line 1: joystick takes two numbers"},
      {"1 key down Banana", "input script line 1: unknown key \"Banana\""},
      {"1 key sideways Space", "input script line 1: expected key down NAME or key up NAME"},
      {"2 hold A\n1 release A", "input script line 2: times must not go backwards"},
      {"1 press A B", "input script line 1: unexpected \"B\""},
      {"1 hold", "input script line 1: hold needs an object path"},
      {"1", "input script line 1: expected a command after the time"},
      {"-1 hold A", "input script line 1: times cannot be negative"},
      {"nan hold A", "input script line 1: expected a time, got \"nan\""},
      {"inf hold A", "input script line 1: expected a time, got \"inf\""},
      {"1e400 hold A", "input script line 1: expected a time, got \"1e400\""},
      {"1s hold A", "input script line 1: expected a time, got \"1s\""},
      {"0x1 hold A", "input script line 1: expected a time, got \"0x1\""},
      // Messages stay on one line and short, whatever the line held.
      {"1 \x1b[2J\x01\xc3", "input script line 1: unknown command \"\\x1b[2J\\x01\\xc3\""},
      {"1 \"" + std::string(50, 'z'),
       "input script line 1: unknown command \"\\\"" + std::string(39, 'z') + "\"..."},
      {"1 hold A\n" + std::string(513, ' '), "input script line 2: longer than 512 characters"},
      {"# " + std::string(600, '#'), "input script line 1: longer than 512 characters"},
      {std::string(InputScript::kMaxBytes + 1, '\n'), "input script is larger than 1048576 bytes"},
      {"1 slider Music", "input script line 1: slider needs an object path and a value"},
      {"1 swipe Levels up", "input script line 1: expected swipe PATH left or right"},
      {"1 clock 3600", "input script line 1: expected clock +SECONDS"},
      {"1 clock +1h", "input script line 1: expected clock +SECONDS"},
      {"1 clock +", "input script line 1: expected clock +SECONDS"},
  };
  for (auto& c : cases) {
    try {
      InputScript::parse(c.text);
      // Reached only if nothing was thrown; without it a bad line that parses would pass
      // unnoticed.
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
  // Just inside the rules: minus zero is not negative, equal times are in order, a comment and a
  // carriage return may end a line, a tab separates words, and a line of exactly the greatest
  // length is accepted. The blank last line adds no command, so four remain.
  auto ok = InputScript::parse("-0 press X\n0 joystick 0 1  # up\r\n1 hold Fire\n2\tkey down Space\n" +
                               std::string(InputScript::kMaxLineLength, ' '));
  ASSERT_EQ(ok.commands().size(), 4u);
  // The two words "key down" are stored as a single verb.
  EXPECT_EQ(ok.commands()[3].verb, "keydown");
}

TEST(InputScript, DrivesTheJoystickAndHeldControlsThroughInput) {
  auto content = Content::fromFiles({{"scenes/Ui.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
      {"name": "Stick", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0.5, 1]},
                                        {"type": "FloatingJoystick", "handleRange": 100, "deadZone": 0.1}]},
      {"name": "Fire", "components": [{"type": "UIRect", "anchorMin": [0.8, 0.1], "anchorMax": [0.95, 0.3]},
                                       {"type": "Image"}, {"type": "HoldButton"}]}
    ]}]})"}});
  World w(content.get());
  ASSERT_TRUE(w.loadSceneNow("Ui"));
  // The anchors are fractions of the screen, so its size has to be known before the script aims at
  // any control.
  w.system<Input>().setScreenSize({1280, 720});
  auto script = InputScript::parse(
      "0 joystick 0.5 0\n0 hold Canvas/Fire\n1 joystick 0 -1\n2 joystick 0 0\n2 release Canvas/Fire\n");
  auto* stick = w.findFirst<FloatingJoystick>();
  auto* fire = w.findFirst<HoldButton>();
  double t = 0;
  auto frame = [&] {
    // Feeding comes first so that this step already sees the input. Steps of 0.25 add up exactly
    // in binary, so t meets the script's times 1 and 2 without rounding.
    script.feed(w, t);
    w.step(0.25f);
    t += 0.25;
  };
  frame();
  EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-4f);
  EXPECT_NEAR(stick->vertical(), 0.0f, 1e-4f);
  EXPECT_TRUE(fire->held());  // both fingers at once
  // These frames are fed 0.25 to 1.0, so the last of them runs the command at time 1.
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_NEAR(stick->vertical(), -1.0f, 1e-4f);
  for (int i = 0; i < 4; ++i) frame();
  // A joystick command of 0 0 lifts the finger rather than holding it at the centre.
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(stick->vertical(), 0.0f);
  EXPECT_FALSE(fire->held());
  EXPECT_TRUE(script.finished());
}

TEST(InputScript, AnAwaitTapsTheFirstControlItHasNotTappedOnceItShows) {
  // Two buttons at one place, the later drawn on top; each hides itself when clicked.
  auto button = [](const char* name) {
    // The click action hides the button itself by its path, so a hidden button is the proof that
    // it was tapped.
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "UIRect", "sizeDelta": [200, 100]},
      {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Canvas/Panel/)" + name +
           R"(", "call": "GameObject.SetActive", "arg": false}]}]})";
  };
  auto content = Content::fromFiles({{"scenes/Ui.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
      {"name": "Panel", "active": false, "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
        "sizeDelta": [0, 0]}], "children": [
        {"name": "Spot", "components": [{"type": "UIRect", "sizeDelta": [10, 10]}]}, )" +
                                                   button("Low") + "," + button("High") + R"(]}]}]})"}});
  World w(content.get());
  ASSERT_TRUE(w.loadSceneNow("Ui"));
  w.system<Input>().setScreenSize({1280, 720});
  // The three commands share a time and a target, so only the waiting keeps them apart. Spot has
  // no control of its own; it just marks the place where the buttons lie.
  auto script = InputScript::parse("0 await Canvas/Panel/Spot\n0 await Canvas/Panel/Spot\n0 await Canvas/Panel/Spot\n");
  double t = 0;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      script.feed(w, t);
      w.step(0.1f);
      t += 0.1;
    }
  };
  auto shown = [&](const char* name) {
    // Looks up the button by path and reads its own switch, so the result does not depend on the
    // panel. The path must also find a button that is already hidden, since the result is used at
    // once.
    return w.findByName("Canvas")->transform().find(std::string("Panel/") + name)->gameObject().activeSelf();
  };
  frames(5);  // nothing shows yet
  // A waiting command holds no finger down.
  EXPECT_TRUE(w.system<Input>().pointers().empty());
  w.findByName("Canvas")->transform().find("Panel")->gameObject().setActive(true);
  frames(2);
  // High comes later in the list and so lies on top, taking the first tap. With it hidden, the
  // second await reaches Low.
  EXPECT_FALSE(shown("High"));
  EXPECT_TRUE(shown("Low"));
  frames(2);
  EXPECT_FALSE(shown("Low"));
  frames(5);  // the third waits on: no control shows there now
  // The command's time is when waiting starts, not a deadline: long past 0 it still keeps the
  // script unfinished.
  EXPECT_FALSE(script.finished());
}

}  // namespace
