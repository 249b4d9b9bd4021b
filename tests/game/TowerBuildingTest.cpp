/*
 * Builds a small level from JSON text held in memory, buys towers in it and checks what a purchase
 * leaves behind: towers, souls, sounds, the raised event and the state of the square. Each test
 * makes a Level, which loads the scene and steps one frame, then places the builder and buys
 * through the button's click or by calling BuyTower directly. The purchase goes by where the
 * builder stands, so the position has to be set before the buy. What is refreshed per frame, such
 * as the button's pressable state and the preview, is checked after a further frame().
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/LineDrawer.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/towers/ActiveEnviromentSquare.h"
#include "game/towers/BuildPreview.h"
#include "game/towers/BuyTowerButton.h"
#include "game/towers/SetAreaUnbuildable.h"
#include "game/towers/TowerHealth.h"
#include "game/towers/TowersDefault.h"

using namespace sw;
using namespace sw::test;

namespace {

// %N, %X and %C are filled in by square(). %C follows the collider's closing brace directly, so
// its text must be empty or begin with a comma. The collider's top lies at -0.12 + 0.1 = -0.02,
// just under the square's origin.
const char* kSquare =
    R"({"name": "%N", "tag": "Ground", "layer": "Ground", "position": [%X, 0, 0], "components": [
    {"type": "BoxCollider", "size": [5, 0.2, 5], "center": [0, -0.12, 0]}%C],
    "children": [{"name": "DestroyedTower", "active": false}, {"name": "Marker"}]})";

// Each marker occurs once in the text and is two characters long, hence the 2 in every replace. A
// marker missing from kSquare would make find return npos and replace throw std::out_of_range.
std::string square(const std::string& name, int x, const std::string& components) {
  std::string s = kSquare;
  s.replace(s.find("%N"), 2, name);
  s.replace(s.find("%X"), 2, std::to_string(x));
  s.replace(s.find("%C"), 2, components);
  return s;
}

const std::string kBehaviours = R"(, {"type": "SetAreaUnbuildable"}, {"type": "ActiveEnviromentSquare"})";

// A builder over a plain square; a bonus square (damage 50, speed 25, range 20) at x 10, a bare
// "Ground" square at x 20 and open ground at x 30. The tower template names a cost asset of its own,
// which the buy must not let decide the refund. Souls start at `souls`; the cost is 10.
std::map<std::string, std::string> files(float souls) {
  // Tower reaches 5 and Wide 8, so the length of the preview's ring tells which of them is shown.
  // Hollow has a TowerHealth but no tower behaviour, which makes it a template that cannot be
  // built.
  return {
      {"project.json", R"({"layers": {"8": "Ground", "9": "Player", "11": "Tower"},
                          "tags": ["Ground", "Player", "DamageableTower"]})"},
      {"assets/level.json", R"({"assets": [
        {"name": "Beep", "kind": "AudioClip", "duration": 30, "layers": [{"wave": "Square", "startFrequency": 440}]},
        {"name": "Souls", "kind": "FloatVariable", "Value": )" +
                                std::to_string(souls) + R"(},
        {"name": "Cost", "kind": "FloatVariable", "Value": 10},
        {"name": "StaleCost", "kind": "FloatVariable", "Value": 99},
        {"name": "BuilderTag", "kind": "StringVariable", "Value": "Player"},
        {"name": "Spent", "kind": "GameEvent"}
      ]})"},
      {"templates/Tower.json",
       R"({"name": "Tower", "tag": "DamageableTower", "layer": "Tower", "components": [
        {"type": "BoxCollider", "size": [1.8, 2.5, 1.8], "center": [0, 1.25, 0]},
        {"type": "DamageTower", "TowerDamage": 10, "TowerRadius": 5, "ActivateEveryX": 2},
        {"type": "TowerHealth", "myMaxHealth": 20, "myTowerCost": "StaleCost", "inGameCurrency": "Souls"}]})"},
      {"templates/Wide.json", R"({"name": "Wide", "components": [{"type": "SlowTower", "TowerRadius": 8},
        {"type": "TowerHealth", "myMaxHealth": 20, "myTowerCost": "Cost", "inGameCurrency": "Souls"}]})"},
      {"templates/Glow.json", R"({"name": "Glow", "rotation": [0, 90, 0]})"},
      {"templates/Hollow.json", R"({"name": "Hollow", "components": [{"type": "TowerHealth",
        "myMaxHealth": 20, "myTowerCost": "Cost", "inGameCurrency": "Souls"}]})"},
      {"scenes/Level.json",
       R"({"objects": [
        {"name": "Sfx", "components": [{"type": "SFXAudioManager", "sounds": [
          {"name": "TowerSpawn", "clip": "Beep"}, {"name": "TowerCannotBuild", "clip": "Beep"},
          {"name": "TowerDestroyed", "clip": "Beep"}]}]},
        )" +
           square("Plain", 0, kBehaviours) + "," +
           square("Bonus", 10, R"(, {"type": "SetAreaUnbuildable"}, {"type": "ActiveEnviromentSquare",
          "activateDamageEnviroment": true, "damageEnviromentMultiplier": 50,
          "activateSpeedEnviroment": true, "speedEnviromentMultiplier": 25,
          "activateRangeEnviroment": true, "rangeEnviromentMultiplier": 20,
          "damageEnviromentFx": "Glow", "rangeEnviromentFx": "Glow", "dmgSquare": "Bonus/Marker"})") +
           "," + square("Bare", 20, "") + R"(,
        {"name": "Builder", "tag": "Player", "layer": "Player", "position": [0, 1, 0]},
        {"name": "Panel", "components": [{"type": "TowerButtonsController", "damageTowerButton": "Panel/Buy",
          "slowTowerButton": "Panel/BuyWide", "isDmgTowerAvaible": true, "isSlowTowerAvaible": true}],
         "children": [{"name": "Buy", "components": [
          {"type": "Button", "onClick": [{"target": "Panel/Buy", "call": "BuyTowerButton.BuyTower", "arg": {"template": "Tower"}}]},
          {"type": "BuyTowerButton", "PlayerInGameCurrency": "Souls", "ButtonText": "Panel/Buy/Text",
           "TagOfObjectPurchasingTower": "BuilderTag", "UpdateCurrency": "Spent", "notBuildable": ["Player", "Tower"],
           "myTowerCost": "Cost"}],
          "children": [{"name": "Text", "components": [{"type": "TextLabel"}]}]},
          {"name": "BuyWide", "components": [
          {"type": "Button", "onClick": [{"target": "Panel/BuyWide", "call": "BuyTowerButton.BuyTower", "arg": {"template": "Wide"}}]},
          {"type": "BuyTowerButton", "PlayerInGameCurrency": "Souls", "TagOfObjectPurchasingTower": "BuilderTag",
           "notBuildable": ["Player", "Tower"], "myTowerCost": "Cost"}]}]},
        {"name": "Preview", "components": [{"type": "BuildPreview", "panel": "Panel", "highlight": "Preview/Square",
          "ring": "Preview/Ring"}],
         "children": [{"name": "Square"}, {"name": "Ring", "components": [{"type": "LineDrawer"}]}]}
      ]})"},
  };
}

// The default of 10 souls equals the cost, so a Level made without an argument can pay for exactly
// one tower.
struct Level : GameWorld {
  explicit Level(float souls = 10) : GameWorld(files(souls)) {
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed load
    // is thrown instead and ends the test.
    if (!world->loadSceneNow("Level")) throw LoadError("level did not load");
    // The tests read the button's text and state right after construction, so one frame has to
    // have run by then.
    frame();
  }
  BuyTowerButton& buy() { return *object("Buy").getComponent<BuyTowerButton>(); }
  Button& button() { return *object("Buy").getComponent<Button>(); }
  float souls() { return asset<FloatVariable>("Souls").RuntimeValue; }
  const ObjectTemplate* tower() { return content->findTemplate("Tower"); }
  // The squares are 5 wide, so those at 0, 10 and 20 cover -2.5 to 2.5, 7.5 to 12.5 and 17.5 to
  // 22.5. An x of 30 is over none of them. The height of 1 is the one the builder has in the
  // scene.
  void standAt(float x) { object("Builder").transform().setPosition({x, 1, 0}); }
  std::vector<TowersDefault*> towers() {
    std::vector<TowersDefault*> out;
    world->findAll(out);
    return out;
  }
  // The sounds started since the last look, by name.
  std::vector<std::string> heard() {
    std::vector<std::string> out;
    // The names come out in the order of the manager's list, not in the order in which the sounds
    // started.
    for (auto& s : SFXAudioManager::instance->sounds)
      if (s.source->isPlaying()) {
        out.push_back(s.name);
        // The clip lasts 30 seconds, so without the stop the next look would report the same sound
        // again.
        s.source->stop();
      }
    return out;
  }
  void frame(float dt = 0.02f) { world->step(dt); }
};

using Sounds = std::vector<std::string>;

TEST(BuyTower, SoulsEqualToTheCostBuildOnceAndLeaveNothing) {
  Level l(10);
  EXPECT_EQ(l.object("Text").getComponent<TextLabel>()->text, "10 ");
  EXPECT_TRUE(l.button().interactable());
  // The click reaches BuyTower through the onClick entry of the scene, which hands over the Tower
  // template.
  l.button().click();
  ASSERT_EQ(l.towers().size(), 1u);
  EXPECT_EQ(l.towers()[0]->transform().position(), (Vec3{0, 1.05f, 0}));
  EXPECT_EQ(l.souls(), 0);
  EXPECT_EQ(l.asset<GameEvent>("Spent").timesRaised(), 1);
  EXPECT_EQ(l.heard(), Sounds{"TowerSpawn"});
  EXPECT_TRUE(l.object("Plain").getComponent<SetAreaUnbuildable>()->_hasAreaBeenBuiltOn);
  // The button still shows as pressable until its next frame step; pressing it again builds nothing.
  l.buy().BuyTower(l.tower());
  // The bonus square is still free, so here the missing souls alone stand in the way of a second
  // tower.
  l.standAt(10);
  l.buy().BuyTower(l.tower());
  EXPECT_EQ(l.towers().size(), 1u);
  EXPECT_EQ(l.souls(), 0);
  // Too few souls refuse without a sound, and that holds on the taken square too, where a builder
  // with enough souls would hear TowerCannotBuild.
  EXPECT_TRUE(l.heard().empty());
  l.frame();
  EXPECT_FALSE(l.button().interactable());
}

TEST(BuyTower, ABuiltOnSquareRefusesWithItsSoundAndCostsNothing) {
  // 30 souls would pay for three towers, so the second buy can only fail because of the square.
  // One purchase leaves 30 - 10 = 20.
  Level l(30);
  l.buy().BuyTower(l.tower());
  // Clears the sound of the first purchase, so that the next look holds the refusal's sound alone.
  l.heard();
  l.buy().BuyTower(l.tower());
  EXPECT_EQ(l.heard(), Sounds{"TowerCannotBuild"});
  EXPECT_EQ(l.towers().size(), 1u);
  EXPECT_EQ(l.souls(), 20);
  EXPECT_EQ(l.asset<GameEvent>("Spent").timesRaised(), 1);
}

TEST(BuyTower, TheSquaresBonusesScaleTheNewTowerBeforeItsFirstFrame) {
  Level l;
  l.standAt(10);
  l.buy().BuyTower(l.tower());
  ASSERT_EQ(l.towers().size(), 1u);
  TowersDefault& t = *l.towers()[0];
  l.frame();
  // The bonuses are percentages of the template's values: damage 10 * 1.5 = 15, interval 2 * 0.75
  // = 1.5 and radius 5 * 1.2 = 6. A base damage of 15 after the first frame shows that the bonus
  // was in place before the base was recorded.
  EXPECT_FLOAT_EQ(t.baseTowerDamage, 15);
  EXPECT_FLOAT_EQ(t.ActivateEveryX, 1.5f);
  EXPECT_FLOAT_EQ(t.TowerRadius, 6);
}

TEST(BonusSquare, ShowsAnEffectForEachBonusAndHidesItsMarkers) {
  Level l;
  std::vector<GameObject*> glows;
  for (auto& o : l.world->objects())
    if (o->name() == "Glow") glows.push_back(o.get());
  ASSERT_EQ(glows.size(), 2u);  // damage and range; the speed bonus has no effect given
  EXPECT_EQ(glows[0]->transform().position(), (Vec3{10, 0, 0}));
  // The effect keeps the 90 degree turn of its own template. The angle is compared with a
  // tolerance because it is worked back from a quaternion.
  EXPECT_NEAR(glows[0]->transform().rotation().eulerAngles().y, 90, 1e-3);
  // Every square has a child called Marker, so it is looked up below its own square and not by
  // name in the whole scene.
  EXPECT_FALSE(l.object("Bonus").transform().find("Marker")->gameObject().activeSelf());
  EXPECT_TRUE(l.object("Plain").transform().find("Marker")->gameObject().activeSelf());  // named by no square
}

TEST(BuyTower, EachBonusCountsOnlyWhileItsFlagIsSet) {
  // Only the speed percentage varies; damage and range keep the scene's 50 and 20. The interval is
  // 2 * (1 - percent / 100), so 25 gives 1.5, 100 gives 0 and 150 gives -1, with no lower limit
  // applied.
  struct Case {
    const char* what;
    bool damage, speed, range;
    float speedPercent;
    float wantDamage, wantInterval, wantRadius;
  } cases[] = {
      {"no flag, whatever the percentages", false, false, false, 25, 10, 2, 5},
      {"speed alone", false, true, false, 25, 10, 1.5f, 5},
      {"a speed bonus of 100 leaves no interval", false, true, false, 100, 10, 0, 5},
      {"one of 150 leaves a negative one", false, true, false, 150, 10, -1, 5},
      {"damage and range", true, false, true, 25, 15, 2, 6},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new level for each case gives back the free square and the full 10 souls.
    Level l;
    auto& env = *l.object("Bonus").getComponent<ActiveEnviromentSquare>();
    // The flags have to be set before the buy, because that is when the square's bonuses go into
    // the tower.
    env.activateDamageEnviroment = c.damage;
    env.activateSpeedEnviroment = c.speed;
    env.activateRangeEnviroment = c.range;
    env.speedEnviromentMultiplier = c.speedPercent;
    l.standAt(10);
    l.buy().BuyTower(l.tower());
    ASSERT_EQ(l.towers().size(), 1u);
    TowersDefault& t = *l.towers()[0];
    // No frame runs between the buy and these checks, so the values are those the purchase itself
    // wrote.
    EXPECT_FLOAT_EQ(t.TowerDamage, c.wantDamage);
    EXPECT_FLOAT_EQ(t.ActivateEveryX, c.wantInterval);
    EXPECT_FLOAT_EQ(t.TowerRadius, c.wantRadius);
  }
}

// Over open ground nothing answers at all, while an unfit square or template is refused with a
// sound and a warning. In none of the cases may souls be taken or the event be raised.
TEST(BuyTower, NothingHappensOffTheGroundOrOnAnUnfitSquareOrTemplate) {
  struct Case {
    const char* what;
    float x;
    const char* templ;
    Sounds sounds;
  } cases[] = {
      {"open ground", 30, "Tower", {}},
      {"a square without its behaviours", 20, "Tower", {"TowerCannotBuild"}},
      {"a template without a tower kind", 0, "Hollow", {"TowerCannotBuild"}},
      {"no template", 0, nullptr, {"TowerCannotBuild"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    Level l;
    l.standAt(c.x);
    l.buy().BuyTower(c.templ ? l.content->findTemplate(c.templ) : nullptr);
    EXPECT_EQ(l.heard(), c.sounds);
    EXPECT_TRUE(l.towers().empty());
    // The refused template must not leave a copy of itself in the scene either.
    EXPECT_EQ(l.world->findByName("Hollow"), nullptr);
    EXPECT_EQ(l.souls(), 10);
    EXPECT_EQ(l.asset<GameEvent>("Spent").timesRaised(), 0);
    int warned = 0;
    // The comparison adds 1 for each matching line, so other log output does not disturb the
    // count.
    for (auto& line : log.lines()) warned += line.text.find("nothing built") != std::string::npos;
    // Sound and warning go together: one warning for a refusal that is heard, none for a silent
    // one.
    EXPECT_EQ(warned, c.sounds.empty() ? 0 : 1);
  }
}

TEST(BuyTower, AFallenTowerGivesBackWhatWasPaidAndItsSquareStaysTaken) {
  Level l(10);
  l.buy().BuyTower(l.tower());
  l.frame();
  auto* health = l.towers()[0]->getComponent<TowerHealth>();
  // 100 is far above the tower's 20 health, so this one hit is enough. The fall itself comes with
  // the frame after it.
  health->HurtEnemy(100, false);
  l.frame();
  EXPECT_EQ(l.souls(), 10);  // the button's cost, not the 99 the template named
  EXPECT_TRUE(l.object("Plain").transform().find("DestroyedTower")->gameObject().activeSelf());
  // Clears the sounds of the purchase and of the fall before the next attempt.
  l.heard();
  l.buy().BuyTower(l.tower());
  // The refund makes 10 souls again, enough for the price, so the refusal comes from the square,
  // which stays taken though its tower is gone.
  EXPECT_EQ(l.heard(), Sounds{"TowerCannotBuild"});
  EXPECT_EQ(l.souls(), 10);
}

TEST(BuildPreview, HighlightsABuyableSquareAndRingsTheRadiusOfAFreeOne) {
  Level l(0);
  GameObject& highlight = l.object("Square");
  LineDrawer& ring = *l.object("Ring").getComponent<LineDrawer>();
  l.frame();
  EXPECT_FALSE(highlight.activeSelf());  // no souls for any tower
  ASSERT_TRUE(ring.isActiveAndEnabled());
  // The ring is drawn 0.05 above the ground, so the distance of its first point from that raised
  // centre is the radius, here Tower's 5.
  EXPECT_NEAR((ring.position(0) - Vec3{0, 0.05f, 0}).magnitude(), 5, 1e-4);

  // The kind used last is the one whose reach is shown, even when its press was refused.
  l.object("BuyWide").getComponent<Button>()->setInteractable(true);
  l.object("BuyWide").getComponent<Button>()->click();
  l.frame();
  EXPECT_NEAR((ring.position(0) - Vec3{0, 0.05f, 0}).magnitude(), 8, 1e-4);
  // Even a press without a template makes Buy the button used last, which turns the ring back to
  // Tower. The check below tells them apart: with the 20 percent range bonus Tower gives 6, Wide
  // would give 9.6.
  l.buy().BuyTower(nullptr);

  l.asset<FloatVariable>("Souls").RuntimeValue = 10;
  l.standAt(10);
  l.frame();
  EXPECT_TRUE(highlight.activeSelf());
  EXPECT_EQ(highlight.transform().position(), (Vec3{10, 0.05f, 0}));
  EXPECT_NEAR((ring.position(0) - Vec3{10, 0.05f, 0}).magnitude(), 6, 1e-4);  // the range bonus

  l.buy().BuyTower(l.tower());
  // The purchase spent the 10 souls. They are given back so that the highlight is gone because the
  // square is taken, not because the price is out of reach.
  l.asset<FloatVariable>("Souls").RuntimeValue = 10;
  l.frame();
  EXPECT_FALSE(highlight.activeSelf());
  EXPECT_FALSE(ring.isActiveAndEnabled());
  l.standAt(30);
  l.frame();
  EXPECT_FALSE(highlight.activeSelf());
  EXPECT_FALSE(ring.isActiveAndEnabled());
}

}  // namespace
