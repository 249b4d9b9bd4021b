/*
 * Loads small scenes from JSON held in memory and checks that UI components come out with the
 * fields the data gave them, and that wrong names in the data are reported. The good scenes go
 * from Content::fromFiles into a World, where loadSceneNow builds the objects and the tests look
 * them up by name. The bad ones never get as far as a World: loading and checkScenes run inside a
 * try block, and the tests search the LoadError text for the places it must name. A sprite name
 * set at run time takes another path, which logs and carries on.
 */
#include "UiFixture.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageScroller.h"
#include "engine/ui/TextLabel.h"

using namespace sw;
using namespace sw::test;

namespace {

TEST(UiLevelDataTest, EveryUiKindLoadsWithItsFields) {
  auto content = Content::fromFiles({{"scenes/Hud.json", R"({"objects": [
    {"name": "Firing", "components": [{"type": "Recorder"}]},
    {"name": "Hud", "components": [{"type": "Canvas", "matchWidthOrHeight": 1, "sortOrder": 2}, {"type": "UIRect"}],
     "children": [
       {"name": "Stick", "components": [{"type": "UIRect", "anchorMax": [0.5, 1]},
                                        {"type": "FloatingJoystick", "handleRange": 80, "deadZone": 0.25,
                                         "background": "Hud/Stick/Base", "handle": "Hud/Stick/Base/Knob"}],
        "children": [{"name": "Base", "components": [{"type": "UIRect"}, {"type": "Image", "raycastTarget": false}],
                      "children": [{"name": "Knob", "components": [{"type": "UIRect"}]}]}]},
       {"name": "Fire", "components": [{"type": "UIRect"}, {"type": "HoldButton", "interactable": false,
                                        "onPress": [{"target": "Firing", "call": "Recorder.Count"}]}]},
       {"name": "Health", "components": [{"type": "UIRect"},
                                         {"type": "Image", "sprite": "roundedRect", "fill": "Horizontal", "fillAmount": 0.5}]},
       {"name": "Wave", "components": [{"type": "UIRect"},
                                       {"type": "TextLabel", "text": "Wave 1", "alignment": "TopRight", "fontSize": 48}]},
       {"name": "Levels", "components": [{"type": "UIRect", "clipChildren": true},
                                         {"type": "PageScroller", "startingPage": 1}],
        "children": [{"name": "A", "components": [{"type": "UIRect"}]}, {"name": "B", "components": [{"type": "UIRect"}]}]}
     ]},
    {"name": "Sign", "components": [{"type": "TextLabel", "worldSpace": true, "worldSize": [3, 1]}]}
  ]})"}});
  // The world is given a plain pointer, so content is declared first and is destroyed after it.
  World world(content.get());
  ASSERT_TRUE(world.loadSceneNow("Hud"));
  auto* hud = world.findByName("Hud")->getComponent<Canvas>();
  EXPECT_EQ(hud->matchWidthOrHeight, 1);
  EXPECT_EQ(hud->sortOrder, 2);
  auto* stick = world.findByName("Stick")->getComponent<FloatingJoystick>();
  ASSERT_NE(stick, nullptr);
  EXPECT_EQ(stick->handleRange, 80);
  EXPECT_EQ(stick->deadZone, 0.25f);
  // The data gives a path of object names, and the loaded field is the UIRect on the object at its
  // end.
  EXPECT_EQ(stick->handle, world.findByName("Knob")->getComponent<UIRect>());
  EXPECT_FALSE(world.findByName("Base")->activeSelf());  // hidden until touched
  auto* fire = world.findByName("Fire")->getComponent<HoldButton>();
  EXPECT_FALSE(fire->interactable());
  // The call is kept even though the button is loaded as not interactable.
  EXPECT_EQ(fire->onPress.calls.size(), 1u);
  auto* health = world.findByName("Health")->getComponent<Image>();
  EXPECT_EQ(health->fill, ImageFill::Horizontal);
  EXPECT_EQ(health->sprite, ImageSprite::RoundedRect);
  EXPECT_EQ(health->fillAmount, 0.5f);
  auto* wave = world.findByName("Wave")->getComponent<TextLabel>();
  EXPECT_EQ(wave->text, "Wave 1");
  EXPECT_EQ(wave->alignment, TextAlignment::TopRight);
  // The factors run from left to right and from bottom to top, so the top right corner is (1, 1).
  EXPECT_EQ(wave->alignmentFactors(), Vec2(1, 1));
  auto* levels = world.findByName("Levels")->getComponent<PageScroller>();
  // The pages are the two children, A and B. They count from 0, so startingPage 1 is B, and it is
  // current without a frame having run.
  EXPECT_EQ(levels->pageCount(), 2);
  EXPECT_EQ(levels->currentPage(), 1);
  EXPECT_TRUE(world.findByName("Levels")->getComponent<UIRect>()->clipChildren);
  auto* sign = world.findByName("Sign")->getComponent<TextLabel>();
  EXPECT_TRUE(sign->worldSpace);
  EXPECT_EQ(sign->worldSize, Vec2(3, 1));
}

// The first call in the list is valid and the second is misspelt, so finding onPress[1] in the
// message shows that it points at the faulty entry, counted from 0, and not just at the list.
TEST(UiLevelDataTest, AMisspeltOperationIsALoadErrorWhereTheDataNamesIt) {
  try {
    Content::fromFiles({{"scenes/Hud.json", R"({"objects": [
      {"name": "Firing", "components": [{"type": "Recorder"}]},
      {"name": "Fire", "components": [{"type": "UIRect"}, {"type": "HoldButton",
        "onPress": [{"target": "Firing", "call": "Recorder.Count"}, {"target": "Firing", "call": "Recorder.Cuont"}]}]}]})"}})
        ->checkScenes();
    // Reached only if nothing was thrown; without it a silent load would pass the test.
    ADD_FAILURE() << "loaded a call of an operation that does not exist";
  } catch (const LoadError& e) {
    std::string m = e.what();
    // Each part is searched for separately, so the words between them may change without breaking
    // the test.
    for (const char* part : {"Hud.json", "\"Fire\"", "onPress[1]", "Recorder has no operation \"Cuont\""})
      EXPECT_NE(m.find(part), std::string::npos) << part << " missing from: " << m;
  }
}

TEST(UiLevelDataTest, SpritesAreNamedShapes) {
  // A name the renderer cannot draw is a load error naming the file, the object and the field.
  try {
    // "Circle" differs from the known "circle" only in its capital, so this also holds the names
    // to their exact case.
    Content::fromFiles({{"scenes/Hud.json", R"({"objects": [
      {"name": "Knob", "components": [{"type": "UIRect"}, {"type": "Image", "sprite": "Circle"}]}]})"}})
        ->checkScenes();
    ADD_FAILURE() << "loaded a sprite of an unknown name";
  } catch (const LoadError& e) {
    std::string m = e.what();
    for (const char* part : {"Hud.json", "Knob", "sprite", "expected one of none, circle, ring"})
      EXPECT_NE(m.find(part), std::string::npos) << part << " missing from: " << m;
  }

  auto content = Content::fromFiles({{"scenes/Hud.json", R"({"objects": [
    {"name": "Knob", "components": [{"type": "UIRect"}, {"type": "Image", "sprite": "ring"}]}]})"}});
  World world(content.get());
  ASSERT_TRUE(world.loadSceneNow("Hud"));
  auto* knob = world.findByName("Knob")->getComponent<Image>();
  EXPECT_EQ(knob->sprite, ImageSprite::Ring);
  knob->setSprite("softCircle");
  EXPECT_EQ(knob->sprite, ImageSprite::SoftCircle);
  // Captures the log from here on, since at run time an unknown name does not throw: it leaves the
  // sprite as it was, here SoftCircle, and logs a message naming the object.
  LogCapture log;
  knob->setSprite("star");
  EXPECT_EQ(knob->sprite, ImageSprite::SoftCircle);
  EXPECT_TRUE(log.contains("image on Knob: no sprite \"star\""));
}

}  // namespace
