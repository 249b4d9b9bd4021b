/*
 * Runs small presentation components (camera follow, billboard, flying pickup, labels, spinners,
 * frame counter) in an in-memory world and checks them by stepping time by hand. The file map
 * holds two scenes: one has a hero, a tagged camera and a tagged icon, the other lacks all three
 * and can take extra objects as JSON text. Tests load a scene, step the world by fixed amounts,
 * then compare transforms, labels, active flags, raised events or captured log lines. Time scale 0
 * separates what follows game time from what follows real frame time.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Input.h"
#include "engine/ui/TextLabel.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/presentation/EnableObjsAndDebug.h"
#include "game/presentation/MoveObjToObj.h"
#include "game/presentation/UIBillBoard.h"
#include "game/presentation/UpdateUIFloat.h"

using namespace sw;
using namespace sw::test;

namespace {

const char* kAssets = R"({"assets": [
  {"name": "Souls", "kind": "FloatVariable", "Value": 0},
  {"name": "Gained", "kind": "GameEvent"},
  {"name": "Stripes", "kind": "Material", "pattern": "Stripes"}
]})";

// The extra text is spliced in right after the last object of the Bare scene, so a non-empty
// argument must start with a comma; an empty one leaves the list valid as it stands. The Level
// scene never changes.
std::map<std::string, std::string> files(const std::string& extraObjects = "") {
  return {
      {"project.json", R"({"tags": ["Player", "MainCamera", "UICurrency"]})"},
      {"assets/a.json", kAssets},
      {"scenes/Level.json", R"({"objects": [
        {"name": "Hero", "tag": "Player", "position": [14, 0, 3]},
        {"name": "Mount", "components": [{"type": "CameraFollow",
          "posXminClamp": -10, "posXmaxClamp": 10, "posZminClamp": -5, "posZMaxClamp": 5}],
         "children": [{"name": "Cam", "tag": "MainCamera", "position": [0, 27, -21], "rotation": [52, 0, 0],
                       "components": [{"type": "Camera"}]}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
          {"name": "SoulsIcon", "tag": "UICurrency", "components": [{"type": "UIRect",
            "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [80, -60], "sizeDelta": [60, 60]}]}]},
        {"name": "Soul", "active": false, "position": [0, 0, 0],
         "components": [{"type": "MoveObjToObj", "updateCurrency": "Gained"}]}
      ]})"},
      {"scenes/Bare.json", R"({"objects": [
        {"name": "Bar1", "components": [{"type": "UIBillBoard"}]},
        {"name": "Bar2", "components": [{"type": "UIBillBoard"}]},
        {"name": "Soul1", "components": [{"type": "MoveObjToObj"}]},
        {"name": "Soul2", "components": [{"type": "MoveObjToObj"}]})" +
                              extraObjects + R"(
      ]})"},
  };
}

// Loads a scene without stepping it, so a test starts at the state the load left. The screen size
// is set before the load and equals both the canvas's reference resolution and the size later
// given to worldToScreen.
struct Level : GameWorld {
  explicit Level(const char* scene = "Level") : GameWorld(files()) {
    world->system<Input>().setScreenSize({1280, 720});
    world->loadSceneNow(scene);
  }
  Vec3 at(const char* name) { return object(name).transform().position(); }
};

TEST(CameraFollow, StandsAtTheHeroInsideItsBoundsAtHeightZero) {
  struct Case {
    Vec3 hero, mount;
  } cases[] = {{{14, 0, 3}, {10, 0, 3}}, {{-20, 5, -9}, {-10, 0, -5}}, {{2, 1.5f, -1}, {2, 0, -1}}};
  // The first hero is past the x maximum, so 14 becomes 10; the second is past both minimums, so
  // -20 and -9 become -10 and -5; the third is inside and keeps x and z, but its height of 1.5 is
  // dropped.
  Level l;
  Quat turn = l.object("Mount").transform().rotation();
  for (const auto& c : cases) {
    l.object("Hero").transform().setPosition(c.hero);
    l.world->step(0.1f);
    EXPECT_EQ(l.at("Mount"), c.mount);
  }
  EXPECT_EQ(Quat::angle(l.object("Mount").transform().rotation(), turn), 0);
  // The camera is a child of the mount, which is never turned, so its world offset stays equal to
  // its local position.
  EXPECT_EQ(l.at("Cam"), l.at("Mount") + Vec3(0, 27, -21));
}

TEST(UIBillBoard, FacesTheWayTheMainCameraLooks) {
  Level l;
  auto& bar = l.world->createObject("Bar");
  bar.transform().setPosition({3, 2, 1});
  bar.addComponent<UIBillBoard>();
  l.world->step(0.1f);
  // The bar must copy the camera's direction, not point along the line between the two. It stands
  // off to the side at x 3 while the mount is clamped to x 10, so the two directions differ.
  Vec3 want = l.object("Cam").transform().forward();
  EXPECT_LT(Vec3::distance(bar.transform().forward(), want), 1e-4f);
  EXPECT_EQ(bar.transform().position(), Vec3(3, 2, 1));
}

TEST(MoveObjToObj, WaitsThenFliesToTheIconAndArrivesOnce) {
  Level l;
  auto& soul = l.object("Soul");
  soul.setActive(true);
  auto& gained = l.asset<GameEvent>("Gained");
  // Fourteen steps make 1.4 s, just short of the end of the wait.
  for (int i = 0; i < 14; ++i) l.world->step(0.1f);
  EXPECT_EQ(soul.transform().position(), Vec3(0, 0, 0));
  EXPECT_FALSE(soul.getComponent<MoveObjToObj>()->shouldObjMove);
  // Stays at -1 if the soul is still active after 40 more steps, which makes the check against 1.5
  // fail.
  double arrived = -1;
  for (int i = 0; i < 40 && soul.activeSelf(); ++i) {
    l.world->step(0.1f);
    if (!soul.activeSelf()) arrived = l.world->time();
    // The event must come in the very step that deactivates the soul, neither earlier nor later.
    EXPECT_EQ(gained.timesRaised(), soul.activeSelf() ? 0 : 1);
  }
  EXPECT_GT(arrived, 1.5);
  EXPECT_FALSE(soul.activeSelf());
  l.steps(10, 0.1f);
  EXPECT_EQ(gained.timesRaised(), 1);

  // It flew to the point five units in front of the camera under the icon.
  auto* cam = l.object("Cam").getComponent<Camera>();
  // The z of a screen point is its depth in front of the camera; the soul may stop up to about one
  // unit short of its target.
  Vec3 screen = cam->worldToScreen(soul.transform().position(), 1280, 720);
  EXPECT_NEAR(screen.z, 5, 1.01f);
}

TEST(PresentationHelpers, MissingCameraOrIconIsOneWarningEachAndNoCrash) {
  GameWorld g(files());
  LogCapture log;
  g.world->loadSceneNow("Bare");
  // Two billboards and two souls lack their target for 40 frames, so a warning per object or per
  // frame would push the counts above one.
  g.steps(40, 0.1f);
  int camera = 0, icon = 0;
  for (auto& line : log.lines()) {
    EXPECT_EQ(line.level, LogLevel::Warning);
    camera += line.text.find("\"MainCamera\"") != std::string::npos;
    icon += line.text.find("\"UICurrency\"") != std::string::npos;
  }
  EXPECT_EQ(camera, 1);
  EXPECT_EQ(icon, 1);
  EXPECT_TRUE(g.object("Soul1").activeSelf());
}

TEST(PresentationHelpers, PausedTheHelpersStandStill) {
  GameWorld g(files(R"(,
    {"name": "Spinner", "components": [{"type": "RotateObject", "rotateSpeed": 90}]},
    {"name": "Belt", "components": [{"type": "Renderer", "primitive": "Plane", "material": "Stripes"},
                                    {"type": "ScrollTexture", "ScrollSpeed": 0.5}]},
    {"name": "Spark", "components": [{"type": "SetObjUnActiveAfterX", "ObjectLife": 0.5}]})"));
  LogCapture log;
  g.world->loadSceneNow("Bare");
  // Uses up 0.2 s of the spark's 0.5 s life before the pause.
  g.steps(2, 0.1f);
  auto& spin = g.object("Spinner").transform();
  auto* belt = g.object("Belt").getComponent<Renderer>();
  Quat turned = spin.rotation();
  Vec2 offset = belt->textureOffset();
  Vec3 soul = g.object("Soul1").transform().position();
  EXPECT_GT(offset.x, 0);
  EXPECT_FALSE(belt->sharedMaterial()->textureOffset.x > 0);  // the object's own copy scrolls
  g.world->setTimeScale(0);
  // Five seconds of real time, far more than the spark's life and the soul's wait, must count for
  // nothing.
  g.steps(50, 0.1f);
  EXPECT_EQ(Quat::angle(spin.rotation(), turned), 0);
  EXPECT_EQ(belt->textureOffset(), offset);
  EXPECT_FALSE(g.object("Soul1").getComponent<MoveObjToObj>()->shouldObjMove);
  EXPECT_EQ(g.object("Soul1").transform().position(), soul);
  EXPECT_TRUE(g.object("Spark").activeSelf());
  g.world->setTimeScale(1);
  // Another 0.4 s of game time gives 90 * 0.4 = 36 degrees and 0.5 * 0.4 = 0.2 of offset, and
  // brings the spark to 0.6 s, past its life.
  g.steps(4, 0.1f);
  EXPECT_NEAR(Quat::angle(spin.rotation(), turned), 36, 0.5f);
  EXPECT_NEAR(belt->textureOffset().x, offset.x + 0.2f, 1e-4f);
  EXPECT_FALSE(g.object("Spark").activeSelf());
}

TEST(UpdateUIFloat, ShowsTheGivenValueInTheNumberFormat) {
  GameWorld g(files(R"(,
    {"name": "Label", "components": [{"type": "TextLabel"},
      {"type": "UpdateUIFloat", "TextToUpdate": "Label", "FloatNeedingUpdated": "Souls"}]})"));
  g.world->loadSceneNow("Bare");
  g.asset<FloatVariable>("Souls").RuntimeValue = 150;
  g.world->step(0.1f);
  auto* label = g.object("Label").getComponent<TextLabel>();
  EXPECT_EQ(label->text, "150");
  FloatVariable other;
  other.RuntimeValue = 12.25f;
  // No step follows, so the new text comes from this call and its argument, not from the bound
  // asset.
  g.object("Label").getComponent<UpdateUIFloat>()->UpdateText(&other);
  EXPECT_EQ(label->text, "12.25");
}

TEST(Fps, ShowsTheRealRateWhilePausedAndCapsOnlyWhenAsked) {
  GameWorld g(files(R"(,
    {"name": "Counter", "components": [{"type": "TextLabel"}, {"type": "Fps", "fpsText": "Counter"}]})"));
  LogCapture log;
  g.world->loadSceneNow("Bare");
  g.world->setTimeScale(0);
  // Frames of 0.02 s mean 50 per second; with game time stopped, the rate has to come from
  // unscaled time.
  g.steps(200, 0.02f);
  const std::string& text = g.object("Counter").getComponent<TextLabel>()->text;
  ASSERT_EQ(text.rfind("FPS: ", 0), 0u);
  int shown = std::stoi(text.substr(5));
  EXPECT_GE(shown, 50);
  EXPECT_LE(shown, 51);  // the average nears the frame time from below
  EXPECT_EQ(g.world->system<App>().targetFrameRate(), App::kPlatformFrameRate);

  GameWorld capped(files(R"(,
    {"name": "Counter", "components": [{"type": "TextLabel"}, {"type": "Fps", "fpsText": "Counter", "targetFrameRate": 30}]})"));
  capped.world->loadSceneNow("Bare");
  EXPECT_EQ(capped.world->system<App>().targetFrameRate(), 30);
}

TEST(EnableObjsAndDebug, HidesItsMarkersAndItsObjectUnlessAskedToStay) {
  for (bool stay : {false, true}) {
    SCOPED_TRACE(stay);
    GameWorld g(files(std::string(R"(,
      {"name": "Thing", "components": [{"type": "EnableObjsAndDebug", "shouldObjEnableAtStart": )") +
                      (stay ? "true" : "false") + R"(,
        "enabledDebugObj": "Thing/On", "disbaledDebugObj": "Thing/Off"}],
       "children": [{"name": "On"}, {"name": "Off"}]})"));
    g.world->loadSceneNow("Bare");
    auto& thing = g.object("Thing");
    // No step is needed: the load alone settles the active flags.
    EXPECT_EQ(thing.activeSelf(), stay);
    EXPECT_FALSE(g.object("On").activeSelf());
    EXPECT_FALSE(g.object("Off").activeSelf());
    // Called by hand, it shows the marker matching the setting and hides the other, though both
    // were hidden at start. activeSelf reads each marker's own flag, so an inactive parent does
    // not affect the result.
    thing.getComponent<EnableObjsAndDebug>()->OnValidate();
    EXPECT_EQ(g.object("On").activeSelf(), stay);
    EXPECT_EQ(g.object("Off").activeSelf(), !stay);
  }
}

}  // namespace
