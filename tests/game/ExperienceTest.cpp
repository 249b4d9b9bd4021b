/*
 * Follows experience from a gain to a level, the bar and the labels, and checks the pickups that
 * supply it. Hero loads a scene in which PlayerExpManager, the bar and the labels share the Exp,
 * Threshold and Level assets. Tests add to Exp or move a body into a trigger, run frames and read
 * the assets and event counts. A level-up raises LevelledUp, changes the level, then raises Grown,
 * and the listeners redraw the label or bar tied to each event.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/core/IntVariable.h"
#include "game/player/PlayerExpManager.h"

using namespace sw;
using namespace sw::test;

namespace {

// A hero with a table of thresholds 10, 20, 30, an experience bar and two level labels: one
// redrawn as the level-up is announced, one once the level has changed.
std::map<std::string, std::string> files(const std::string& objects = "") {
  // Exp 7, Threshold 99 and Level 5 are deliberately not the starting values the tests expect, so
  // a missing reset would show. `objects` follows the last scene object directly, so it has to
  // begin with a comma. The hero carries two solid colliders, which gives a trigger two contacts
  // for one visitor.
  return {
      {"project.json", R"({"tags": ["Player", "Walker"]})"},
      {"assets/exp.json", R"({"assets": [
        {"name": "Exp", "kind": "FloatVariable", "Value": 7},
        {"name": "Threshold", "kind": "FloatVariable", "Value": 99},
        {"name": "Level", "kind": "IntVariable", "Value": 5},
        {"name": "To1", "kind": "FloatVariable", "Value": 10},
        {"name": "To2", "kind": "FloatVariable", "Value": 20},
        {"name": "To3", "kind": "FloatVariable", "Value": 30},
        {"name": "LevelledUp", "kind": "GameEvent"},
        {"name": "Grown", "kind": "GameEvent"},
        {"name": "Gained", "kind": "GameEvent"},
        {"name": "Souls", "kind": "FloatVariable", "Value": 3},
        {"name": "SoulsChanged", "kind": "GameEvent"},
        {"name": "OrbWorth", "kind": "FloatVariable", "Value": 4},
        {"name": "SoulWorth", "kind": "FloatVariable", "Value": 2},
        {"name": "HeroTag", "kind": "StringVariable", "Value": "Player"}
      ]})"},
      {"scenes/Level.json", R"({"objects": [
        {"name": "Hero", "tag": "Player", "position": [-10, 0, 0], "components": [
          {"type": "KinematicBody"}, {"type": "SphereCollider", "radius": 0.5},
          {"type": "SphereCollider", "radius": 0.6, "center": [0, 0.2, 0]},
          {"type": "PlayerCurrencyManager"},
          {"type": "PlayerExpManager", "_playerExpNeededToLvl": ["To1", "To2", "To3"], "currentExp": "Exp",
           "MaxExp": "Threshold", "_playerLvl": "Level", "PlayerLeveldUp": "LevelledUp", "ExpIncreased": "Grown"}]},
        {"name": "Bar", "components": [{"type": "Slider", "interactable": false},
          {"type": "ExpBar", "slider": "Bar", "fill": "Bar/Fill", "MyCurrentExp": "Exp", "MyMaxExp": "Threshold",
           "gradient": {"keys": [{"time": 0, "color": "#000000"}, {"time": 1, "color": "#FFFFFF"}]}},
          {"type": "GameEventListener", "Event": "Grown", "Response": [{"target": "Bar", "call": "ExpBar.UpdateExpBar"}]}],
         "children": [{"name": "Fill", "components": [{"type": "Image"}]}]},
        {"name": "Before", "components": [{"type": "TextLabel"},
          {"type": "PlayerLevelText", "TextToUpdate": "Before", "PlayerLevel": "Level", "prefix": "Lv "},
          {"type": "GameEventListener", "Event": "LevelledUp", "Response": [{"target": "Before", "call": "PlayerLevelText.UpdateText"}]}]},
        {"name": "After", "components": [{"type": "TextLabel"},
          {"type": "PlayerLevelText", "TextToUpdate": "After", "PlayerLevel": "Level", "firstShownAs": 0},
          {"type": "GameEventListener", "Event": "Grown", "Response": [{"target": "After", "call": "PlayerLevelText.UpdateText"}]}]})" +
                                 objects + R"(
      ]})"},
  };
}

struct Hero : GameWorld {
  // Loads the scene but runs no frame, so most tests call frame() once before they change
  // anything.
  explicit Hero(const std::string& objects = "") : GameWorld(files(objects)) { world->loadSceneNow("Level"); }
  // Returned by reference, so a test can add a gain straight to the shared variable. The other
  // readers return copies.
  float& exp() { return asset<FloatVariable>("Exp").RuntimeValue; }
  float threshold() { return asset<FloatVariable>("Threshold").RuntimeValue; }
  int level() { return asset<IntVariable>("Level").Value; }
  // Counts from the creation of this world, as each Hero loads its own assets.
  int raised(const char* event) { return asset<GameEvent>(event).timesRaised(); }
  std::string label(const char* name) { return object(name).getComponent<TextLabel>()->text; }
  void frame() { world->step(1.0f / 60); }
};

TEST(PlayerExpManager, StartsEveryLevelAtLevelZeroWithTheFirstThreshold) {
  Hero h;
  EXPECT_EQ(h.exp(), 0);
  EXPECT_EQ(h.level(), 0);
  EXPECT_EQ(h.threshold(), 10);
  h.frame();
  // Before shows the level plus one, while After has firstShownAs 0 and shows the level as it is.
  EXPECT_EQ(h.label("Before"), "Lv 1");
  EXPECT_EQ(h.label("After"), "0");
}

// A gain of 35 pays the threshold of 10 on the first frame, leaving 25 at level 1, and 20 on the
// second, leaving 5 at level 2. Though 25 already covers the next threshold, that level waits a
// frame. A gain of 25 leaves 15, short of 20, and stops there.
TEST(PlayerExpManager, PaysOutOneLevelAFrameAndCarriesTheExcessOver) {
  struct Step {
    int level;
    float exp, threshold;
  };
  struct Case {
    float gain;
    std::vector<Step> frames;
  } cases[] = {
      {25, {{1, 15, 20}, {1, 15, 20}, {1, 15, 20}}},
      {35, {{1, 25, 20}, {2, 5, 30}, {2, 5, 30}}},
      {9.5f, {{0, 9.5f, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gain);
    Hero h;
    h.frame();
    h.exp() += c.gain;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      SCOPED_TRACE(i);
      h.frame();
      EXPECT_EQ(h.level(), c.frames[i].level);
      EXPECT_EQ(h.exp(), c.frames[i].exp);
      EXPECT_EQ(h.threshold(), c.frames[i].threshold);
      // The level starts at 0 and each level-up raises each event once, so both counts equal the
      // level.
      EXPECT_EQ(h.raised("LevelledUp"), h.level());
      EXPECT_EQ(h.raised("Grown"), h.level());
    }
  }
}

// Both labels end on 2 by different routes. Before is drawn at level 1 and adds one; After is
// drawn at level 2 and adds nothing. Raising either event on the other side of the change would
// leave a wrong number.
TEST(PlayerExpManager, AnnouncesTheLevelUpBeforeTheLevelChangesAndAgainAfter) {
  Hero h;
  h.frame();
  h.exp() += 35;
  h.frame();
  h.frame();
  EXPECT_EQ(h.label("Before"), "Lv 2");  // redrawn while still at level 1
  EXPECT_EQ(h.label("After"), "2");
}

// 25 leaves 15 after the first level. Five more make exactly 20, so reaching the threshold is
// enough, with nothing left over.
TEST(PlayerExpManager, FiveMoreAfterTwentyFiveGiveTheSecondLevel) {
  Hero h;
  h.frame();
  h.exp() += 25;
  for (int i = 0; i < 10; ++i) h.frame();
  EXPECT_EQ(h.level(), 1);
  h.exp() += 5;
  h.frame();
  EXPECT_EQ(h.level(), 2);
  EXPECT_EQ(h.exp(), 0);
}

// 1000 - 10 - 20 - 30 = 940. Once the three thresholds are used up, the remaining frames take
// nothing more.
TEST(PlayerExpManager, StopsLevellingAtTheEndOfTheTable) {
  Hero h;
  h.frame();
  h.exp() += 1000;
  for (int i = 0; i < 10; ++i) h.frame();
  EXPECT_EQ(h.level(), 3);
  EXPECT_EQ(h.exp(), 940);
  EXPECT_EQ(h.threshold(), 30);  // the bar keeps the last threshold
  EXPECT_EQ(h.raised("LevelledUp"), 3);
  // A direct call past the end of the table must do nothing either: there is no fourth threshold
  // to read.
  h.object("Hero").getComponent<PlayerExpManager>()->LevelPlayerUp();
  EXPECT_EQ(h.level(), 3);
  EXPECT_EQ(h.exp(), 940);
}

TEST(PlayerExpManager, AStoppedGameHoldsTheNextLevelUpUntilItRunsAgain) {
  Hero h;
  h.frame();
  // Leaves 25 against a threshold of 20 after one frame, so the second level is already earned
  // when time stops.
  h.exp() += 35;
  h.frame();
  ASSERT_EQ(h.level(), 1);
  h.world->setTimeScale(0);  // as the upgrade choice does
  // Frames still run at time scale 0, so the manager itself has to hold back.
  for (int i = 0; i < 5; ++i) h.frame();
  EXPECT_EQ(h.level(), 1);
  EXPECT_EQ(h.raised("LevelledUp"), 1);
  h.world->setTimeScale(1);
  h.frame();
  EXPECT_EQ(h.level(), 2);
  EXPECT_EQ(h.raised("LevelledUp"), 2);
}

TEST(ExpBar, ShowsTheExperienceAgainstTheThresholdColouredByTheFraction) {
  Hero h;
  h.frame();
  auto* slider = h.object("Bar").getComponent<Slider>();
  EXPECT_EQ(slider->maxValue(), 10);
  EXPECT_EQ(slider->value(), 0);
  // The gain is large enough for a level-up, so Grown is raised and its listener redraws the bar.
  // 15 of 20 is 0.75 between black and white.
  h.exp() += 25;
  h.frame();
  EXPECT_EQ(slider->maxValue(), 20);
  EXPECT_EQ(slider->value(), 15);
  Color c = h.object("Fill").getComponent<Image>()->color;
  EXPECT_NEAR(c.r, 0.75f, 1e-5f);
  EXPECT_NEAR(c.g, 0.75f, 1e-5f);
}

// Two collectables in the hero's way, and a walker that is not allowed to pick them up.
const char* kPickups = R"(,
  {"name": "Orb", "position": [0, 0, 0], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1},
    {"type": "PickUpExp", "TagOfObjectsAbleToPickMeUp": "HeroTag", "PlayerInGameExp": "Exp", "ExpWorth": "OrbWorth",
     "UpdateExpBar": "Gained"}]},
  {"name": "Soul", "position": [0, 0, 3], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1},
    {"type": "PickUpCurrency", "TagOfObjectsAbleToPickMeUp": "HeroTag", "PlayerInGameCurrency": "Souls",
     "CurrencyPickUpValue": "SoulWorth", "UpdateCurrencyTextEvent": "SoulsChanged"}]},
  {"name": "Walker", "tag": "Walker", "position": [10, 0, 0], "components": [{"type": "KinematicBody"},
    {"type": "SphereCollider", "radius": 0.5}]})";

TEST(Pickups, TheHeroCollectsEachOnceEvenWithTwoCollidersInside) {
  Hero h(kPickups);
  h.frame();
  // Orb and Soul lie 3 apart, too far for the hero to touch both at once. Each is visited twice,
  // and the second visit finds it put away.
  for (Vec3 at : {Vec3(0, 0, 0), Vec3(0, 0, 3), Vec3(0, 0, 0), Vec3(0.2f, 0, 3)}) {
    h.object("Hero").transform().setPosition(at);
    for (int i = 0; i < 3; ++i) h.frame();
  }
  // Worth 4, below the first threshold of 10, so no level-up takes any of it. Two contacts counted
  // separately would give 8.
  EXPECT_EQ(h.exp(), 4);
  EXPECT_EQ(h.raised("Gained"), 1);
  // 3 at the start plus 2.
  EXPECT_EQ(h.asset<FloatVariable>("Souls").RuntimeValue, 5);
  EXPECT_EQ(h.raised("SoulsChanged"), 1);
  EXPECT_FALSE(h.object("Orb").activeSelf());
  EXPECT_FALSE(h.object("Soul").activeSelf());
}

TEST(Pickups, AnotherTagLeavesThemWhereTheyAre) {
  Hero h(kPickups);
  h.frame();
  // The hero stays at -10 throughout, so only the walker reaches the triggers.
  for (Vec3 at : {Vec3(0, 0, 0), Vec3(0, 0, 3)}) {
    h.object("Walker").transform().setPosition(at);
    for (int i = 0; i < 3; ++i) h.frame();
  }
  EXPECT_EQ(h.exp(), 0);
  EXPECT_EQ(h.asset<FloatVariable>("Souls").RuntimeValue, 3);
  EXPECT_EQ(h.raised("Gained") + h.raised("SoulsChanged"), 0);
  EXPECT_TRUE(h.object("Orb").activeSelf());
  EXPECT_TRUE(h.object("Soul").activeSelf());
}

TEST(Pickups, APutAwayCollectableGivesAgainOnceReactivated) {
  Hero h(kPickups);
  h.frame();
  h.object("Hero").transform().setPosition({0, 0, 0});
  for (int i = 0; i < 3; ++i) h.frame();
  // The hero leaves before the orb comes back, so the next visit is a fresh contact.
  h.object("Hero").transform().setPosition({-10, 0, 0});
  for (int i = 0; i < 3; ++i) h.frame();
  h.object("Orb").setActive(true);
  h.object("Hero").transform().setPosition({0, 0, 0});
  for (int i = 0; i < 3; ++i) h.frame();
  // Two pickups of 4, still under the first threshold of 10, so the sum is left whole.
  EXPECT_EQ(h.exp(), 8);
  EXPECT_EQ(h.raised("Gained"), 2);
}

}  // namespace
