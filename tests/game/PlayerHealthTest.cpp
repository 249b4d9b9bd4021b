/*
 * Plays the hero's health from damage to death and revival in a headless world, along with the
 * bar, the hurt flash, the shield and the heal pickup. The tests write health straight into the
 * shared variable asset, run a frame so that the manager notices, and read the outcome from assets
 * and scene objects. Death raises an event whose listener shows the defeat page, hides the
 * joystick and pauses. The revive button undoes all that for one heart and raises a second event
 * that starts the shield. A written value has no effect on death or clamping until a frame has
 * run.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/app/Analytics.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/BoolVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/core/IntVariable.h"
#include "game/level/ObjectPooler.h"
#include "game/player/PlayerHealthBar.h"
#include "game/player/PlayerHealthManager.h"
#include "game/player/ReviveButton.h"

using namespace sw;
using namespace sw::test;

namespace {

// The hero with health, a bar and a model; a defeat page with the revive button, wired as the
// level wires it: death shows the page, hides the joystick and pauses; the revive's event starts
// the shield. `extra` is spliced into the scene.
std::map<std::string, std::string> files(const std::string& extra = "") {
  // `extra` lands right after the last object of the array, so it must be empty or begin with a
  // comma, as kPickupScene does. The clip lasts 30 seconds, so a sound cannot run out within the
  // frame before Level::frame looks for it.
  return {
      {"project.json", R"({"layers": {"9": "Player", "10": "Enemy", "11": "Tower"}, "tags": ["Player", "FloatingTxt", "Enemy"]})"},
      {"assets/level.json", R"({"assets": [
        {"name": "Beep", "kind": "AudioClip", "duration": 30, "layers": [{"wave": "Square", "startFrequency": 440}]},
        {"name": "Mat", "kind": "Material"},
        {"name": "Health", "kind": "FloatVariable", "Value": 100},
        {"name": "MaxHealth", "kind": "FloatVariable", "Value": 100},
        {"name": "Dead", "kind": "BoolVariable"},
        {"name": "Invincible", "kind": "BoolVariable"},
        {"name": "Hearts", "kind": "IntVariable", "Value": 1},
        {"name": "Died", "kind": "GameEvent"},
        {"name": "Shield", "kind": "GameEvent"},
        {"name": "Healed", "kind": "GameEvent"}
      ]})"},
      {"templates/FloatingTxt.json", R"({"name": "FloatingTxt", "tag": "FloatingTxt",
        "components": [{"type": "SetObjUnActiveAfterX", "ObjectLife": 100}],
        "children": [{"name": "Text", "components": [{"type": "TextLabel", "worldSpace": true}]}]})"},
      {"scenes/Level.json", R"({"objects": [
        {"name": "Pool", "components": [{"type": "ObjectPooler", "_itemsToPool": [{"_amountToPool": 4, "_objectToPool": "FloatingTxt"}]}]},
        {"name": "Sfx", "components": [{"type": "SFXAudioManager", "sounds": [
          {"name": "Defeat", "clip": "Beep"}, {"name": "PlayerRevive", "clip": "Beep"}]}]},
        {"name": "Hero", "tag": "Player", "layer": "Player", "components": [
          {"type": "PlayerHealthManager", "maxHealth": "MaxHealth", "currentHealth": "Health", "_healthTxt": "Hero/Bar/Value",
           "PlayerDeath": "Died", "modelGeo": "Hero/Model", "playerIsDead": "Dead", "isPlayerInvincible": "Invincible"}],
         "children": [
          {"name": "Model", "components": [{"type": "Renderer", "material": "Mat"}]},
          {"name": "Bar", "components": [{"type": "PlayerHealthBar", "slider": "Hero/Bar/Slider", "fill": "Hero/Bar/Slider/Fill",
             "MyCurrentHealth": "Health", "MyMaxHealth": "MaxHealth", "_healthTxt": "Hero/Bar/Value",
             "gradient": {"keys": [{"time": 0, "color": "#FF0000"}, {"time": 1, "color": "#00FF00"}]}}],
           "children": [
            {"name": "Slider", "components": [{"type": "Slider", "maxValue": 1}], "children": [
              {"name": "Fill", "components": [{"type": "Image"}]}]},
            {"name": "Value", "components": [{"type": "TextLabel", "worldSpace": true}]}]}]},
        {"name": "Other", "components": [{"type": "Renderer", "material": "Mat"}]},
        {"name": "State", "components": [{"type": "GameStateManager"}]},
        {"name": "Wiring", "components": [
          {"type": "GameEventListener", "Event": "Died", "Response": [
            {"target": "Canvas/Page", "call": "GameObject.SetActive", "arg": true},
            {"target": "Canvas/Joystick", "call": "GameObject.SetActive", "arg": false},
            {"target": "State", "call": "GameStateManager.PauseGame"}]},
          {"type": "GameEventListener", "Event": "Shield", "Response": [
            {"target": "Hero", "call": "PlayerHealthManager.Invincibility"}]}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Joystick", "components": [{"type": "UIRect"}]},
          {"name": "Page", "active": false, "components": [{"type": "UIRect"}], "children": [
            {"name": "Revive", "components": [{"type": "UIRect"}, {"type": "Button", "enterClicks": true, "onClick": [{"target": "Canvas/Page/Revive", "call": "ReviveButton.RevivePlayer"}]},
              {"type": "ReviveButton", "defeatScreen": "Canvas/Page", "hearts": "Hearts", "playerDead": "Dead",
               "stateManager": "State", "joystick": "Canvas/Joystick", "playerInvincibleEvent": "Shield",
               "playerHealthIncreaseEvent": "Healed"}]}]}]}
        )" + extra + R"(
      ]})"},
  };
}

struct Level : GameWorld {
  explicit Level(const std::string& extra = "") : GameWorld(files(extra)) {
    // A fatal gtest assertion cannot be used in a constructor, so a failed load throws, which ends
    // the test before it touches a missing scene.
    if (!world->loadSceneNow("Level")) throw LoadError("level did not load");
    frame();
  }
  FloatVariable& health() { return asset<FloatVariable>("Health"); }
  int hearts() { return asset<IntVariable>("Hearts").Value; }
  bool dead() { return asset<BoolVariable>("Dead").Value; }
  bool invincible() { return asset<BoolVariable>("Invincible").Value; }
  PlayerHealthManager& manager() { return *object("Hero").getComponent<PlayerHealthManager>(); }
  PlayerHealthBar& bar() { return *object("Bar").getComponent<PlayerHealthBar>(); }
  std::string shown() { return object("Value").getComponent<TextLabel>()->text; }
  float sliderValue() { return object("Slider").getComponent<Slider>()->value(); }
  bool pageUp() { return object("Page").activeSelf(); }
  bool stickShown() { return object("Joystick").activeSelf(); }
  // Clicks without pointer, key or frame, so whatever is seen right after it was done by the click
  // itself.
  void press() { object("Revive").getComponent<Button>()->click(); }
  // Health set as a damage source sets it, then one frame.
  void hitTo(float value) {
    health().RuntimeValue = value;
    frame();
  }
  // Steps the world, then notes each playing sound and stops it, so a long clip is listed once and
  // not again in every later frame. Sounds found in the same frame are listed in the manager's
  // order, not in the order they started. One started between frames is noted by the next call.
  void frame(float dt = 0.02f) {
    world->step(dt);
    for (auto& s : SFXAudioManager::instance->sounds)
      if (s.source->isPlaying()) {
        sounds.push_back(s.name);
        s.source->stop();
      }
  }
  // Nothing clears this list, so a comparison must name every sound since the level was loaded.
  std::vector<std::string> sounds;
};

TEST(PlayerHealth, StartsAtFullHealthAliveWithItsNumberShown) {
  // A plain GameWorld is used because the leftovers of an earlier run, health 12 and a set death
  // flag, must be in place before the scene loads. No frame is run, so loading alone has to reset
  // them.
  GameWorld g(files());
  g.asset<FloatVariable>("Health").RuntimeValue = 12;
  g.asset<BoolVariable>("Dead").Value = true;
  ASSERT_TRUE(g.world->loadSceneNow("Level"));
  EXPECT_EQ(g.asset<FloatVariable>("Health").RuntimeValue, 100);
  EXPECT_FALSE(g.asset<BoolVariable>("Dead").Value);
  EXPECT_EQ(g.object("Value").getComponent<TextLabel>()->text, "100");
  // The scene data names no bar for the manager, so this link has to be made while loading.
  EXPECT_EQ(g.object("Hero").getComponent<PlayerHealthManager>()->PlayerHealthBar,
            g.object("Bar").getComponent<PlayerHealthBar>());
}

TEST(PlayerHealth, DeathFromOneBigHitIsReportedOnceAndPausesTheGame) {
  Level l;
  LogCapture log;
  l.hitTo(5);
  EXPECT_FALSE(l.dead());
  // From 5 to -3 the value never equals 0, so death must be found by a comparison, not by
  // equality. ReviveButton's first test covers exactly 0.
  l.hitTo(-3);
  EXPECT_TRUE(l.dead());
  EXPECT_EQ(log.count("playerdied"), 1);
  EXPECT_EQ(l.sounds, std::vector<std::string>{"Defeat"});
  // This is a reference to the live list, so the size check at the end also sees events added
  // later.
  auto& events = l.world->system<Analytics>().events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "Player Died");
  EXPECT_EQ(events[0].data, (AnalyticsData{{"Level", "Level"}}));
  EXPECT_EQ(l.asset<GameEvent>("Died").timesRaised(), 1);
  EXPECT_TRUE(l.pageUp());
  EXPECT_FALSE(l.stickShown());
  EXPECT_EQ(l.world->timeScale(), 0);

  // Further hits while dead report nothing more.
  l.hitTo(-20);
  l.frame();
  EXPECT_EQ(log.count("playerdied"), 1);
  EXPECT_EQ(l.asset<GameEvent>("Died").timesRaised(), 1);
  EXPECT_EQ(events.size(), 1u);
}

TEST(PlayerHealth, OverhealLastsUntilTheNextFrameStepWhichRedrawsTheBar) {
  Level l;
  l.health().RuntimeValue = 95;
  l.bar().UpdateHealthBar();
  EXPECT_EQ(l.shown(), "95");
  // 95 + 25 gives 120, above the maximum of 100. The value stays there until the frame cuts it to
  // 100 and redraws the text and slider, with no call to UpdateHealthBar from the test.
  l.health().RuntimeValue = 120;  // a pickup of 25
  EXPECT_EQ(l.health().RuntimeValue, 120);
  l.frame();
  EXPECT_EQ(l.health().RuntimeValue, 100);
  EXPECT_EQ(l.shown(), "100");
  EXPECT_EQ(l.sliderValue(), 100);
}

TEST(PlayerHealthBar, ShowsHealthRoundedHalfToEvenOnAColouredSlider) {
  Level l;
  // The halves go to the even neighbour: 49.5 gives 50 but 48.5 gives 48. Only the text is
  // rounded, the slider keeps the fraction. At -3 the text shows the negative number while the
  // slider stops at 0.
  struct Case {
    float health;
    const char* shown;
    float slider;
  } cases[] = {{49.5f, "50", 49.5f}, {48.5f, "48", 48.5f}, {2.5f, "2", 2.5f}, {3.5f, "4", 3.5f},
               {37.2f, "37", 37.2f}, {-3, "-3", 0}};
  for (const Case& c : cases) {
    l.health().RuntimeValue = c.health;
    // Called without a frame, so the bar gets -3 before the manager can treat it as a death.
    l.bar().UpdateHealthBar();
    EXPECT_EQ(l.shown(), c.shown) << c.health;
    EXPECT_FLOAT_EQ(l.sliderValue(), c.slider) << c.health;
    Color fill = l.object("Fill").getComponent<Image>()->color;
    // The gradient runs from red at 0 to green at 1, so 49.5 of 100 gives green 0.495 and red
    // 0.505.
    EXPECT_NEAR(fill.g, c.slider / 100, 1e-4) << c.health;
    EXPECT_NEAR(fill.r, 1 - c.slider / 100, 1e-4) << c.health;
  }
  // The bar hands the live maximum to the slider, so 150 of 200 fills it to 0.75.
  l.asset<FloatVariable>("MaxHealth").RuntimeValue = 200;
  l.health().RuntimeValue = 150;
  l.bar().UpdateHealthBar();
  EXPECT_EQ(l.object("Slider").getComponent<Slider>()->maxValue(), 200);
  EXPECT_FLOAT_EQ(l.object("Slider").getComponent<Slider>()->normalizedValue(), 0.75f);
}

TEST(PlayerHealthBar, PulsesForATenthOfASecond) {
  Level l;
  l.bar().HealthBarVFX();
  EXPECT_EQ(l.object("Bar").transform().localScale(), Vec3::one() * 1.3f);
  // Steps of 0.06 put the checks at 0.06 and 0.12 seconds, one on each side of the tenth.
  l.frame(0.06f);
  EXPECT_EQ(l.object("Bar").transform().localScale(), Vec3::one() * 1.3f);
  l.frame(0.06f);
  EXPECT_EQ(l.object("Bar").transform().localScale(), Vec3::one());
}

TEST(PlayerHealth, HurtFlashLightsTheHeroAloneForATenthOfASecond) {
  Level l;
  // Both renderers use the material Mat. The flash must therefore switch the keyword for the
  // hero's renderer alone, since a change to the shared material would light the other object too.
  Renderer& hero = *l.object("Model").getComponent<Renderer>();
  Renderer& other = *l.object("Other").getComponent<Renderer>();
  l.manager().PlayerDmgFX();
  EXPECT_TRUE(hero.isKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(other.isKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(hero.sharedMaterial()->isKeywordEnabled("_EMISSION"));
  l.frame(0.06f);
  EXPECT_TRUE(hero.isKeywordEnabled("_EMISSION"));
  l.frame(0.06f);
  EXPECT_FALSE(hero.isKeywordEnabled("_EMISSION"));
}

// The second call neither extends the first countdown nor cancels it: the shield ends at 3
// seconds, not at 5.
TEST(PlayerHealth, InvincibilityRestartedAtTwoStillEndsThreeSecondsAfterTheFirst) {
  Level l;
  double start = l.world->time();
  l.manager().Invincibility();
  EXPECT_TRUE(l.invincible());
  while (l.world->time() < start + 2 - 1e-6) l.frame(0.05f);
  // The small margin in the loops keeps rounding in the summed 0.05 steps from adding an extra
  // frame.
  l.manager().Invincibility();
  while (l.world->time() < start + 2.95 - 1e-6) l.frame(0.05f);
  EXPECT_TRUE(l.invincible());
  // Two frames lead from 2.95 to 3.05, so the end at 3 is passed even if rounding puts it one
  // frame later.
  l.frame(0.05f);
  l.frame(0.05f);
  EXPECT_FALSE(l.invincible());
}

TEST(ReviveButton, OneHeartRevivesOnceAndTheSecondDeathStays) {
  Level l;
  LogCapture log;
  l.hitTo(0);
  ASSERT_TRUE(l.pageUp());
  l.frame();  // the page's first frame
  l.press();
  // No frame has run since the press, so the heart, health, page, time scale and shield all change
  // within the click.
  EXPECT_EQ(l.hearts(), 0);
  EXPECT_TRUE(log.contains("hearts remaining = 0"));
  EXPECT_FALSE(l.dead());
  EXPECT_EQ(l.health().RuntimeValue, 100);
  EXPECT_FALSE(l.pageUp());
  EXPECT_TRUE(l.stickShown());
  EXPECT_EQ(l.world->timeScale(), 1);
  EXPECT_TRUE(l.invincible());
  EXPECT_EQ(l.asset<GameEvent>("Healed").timesRaised(), 1);
  // The revive sound began between frames, so it takes this frame to get it into the list.
  l.frame();
  EXPECT_EQ(l.sounds, (std::vector<std::string>{"Defeat", "PlayerRevive"}));

  // The shield has been on for only 0.04 seconds, yet this still kills: it does not hold back a
  // value written straight into the health variable.
  l.hitTo(-1);
  ASSERT_TRUE(l.dead());
  // With no heart left the press changes nothing. Health stays at -1, the game stays paused, and
  // the one heal event is that of the first revive.
  l.press();
  EXPECT_TRUE(l.dead());
  EXPECT_EQ(l.hearts(), 0);
  EXPECT_EQ(l.health().RuntimeValue, -1);
  EXPECT_TRUE(l.pageUp());
  EXPECT_EQ(l.world->timeScale(), 0);
  EXPECT_EQ(l.asset<GameEvent>("Healed").timesRaised(), 1);
}

TEST(ReviveButton, APressForALivingHeroSpendsNothing) {
  Level l;
  l.health().RuntimeValue = 40;
  // The page is opened by hand, with the hero alive at 40. The button goes by the death flag, not
  // by the page being up.
  l.object("Page").setActive(true);
  l.frame();
  l.press();
  EXPECT_EQ(l.hearts(), 1);
  EXPECT_EQ(l.health().RuntimeValue, 40);
  EXPECT_TRUE(l.pageUp());
  EXPECT_FALSE(l.invincible());
}

TEST(ReviveButton, EnterPressesItInTheFrameThePageIsShown) {
  Level l;
  l.hitTo(-5);
  // The key goes down after the frame of the death, so the button must take it in the first full
  // frame of its page, and while the game is paused.
  l.world->system<Input>().keyDown(Key::Enter);
  l.frame();
  EXPECT_FALSE(l.dead());
  EXPECT_EQ(l.health().RuntimeValue, 100);
  EXPECT_EQ(l.hearts(), 0);
}

// A heal collectable beside the hero, a walker and a bullet; the hero has two colliders.
const char* kPickupScene = R"(,
  {"name": "Pickup", "active": false, "position": [50, 0, 0], "components": [
    {"type": "SphereCollider", "isTrigger": true, "radius": 1},
    {"type": "HealthPickup", "_damage": 25, "playersCurrentHealth": "Health", "PlayerHealthIncreasedEvent": "Healed"}]},
  {"name": "Walker", "tag": "Enemy", "position": [50, 0, 0], "components": [{"type": "KinematicBody"}, {"type": "SphereCollider", "radius": 0.5}]},
  {"name": "Body", "tag": "Player", "position": [80, 0, 0], "components": [{"type": "KinematicBody"},
    {"type": "CapsuleCollider", "radius": 0.5, "height": 2}, {"type": "SphereCollider", "radius": 0.6}]})";

// The pickup starts inactive so that nothing happens before health is set to 50. From there one
// heal gives 75 and two would give 100, so a heal for each collider would show.
TEST(HealthPickup, HealsTheHeroOnceWithAGreenNumberAndGoes) {
  Level l(kPickupScene);
  l.health().RuntimeValue = 50;
  l.object("Pickup").setActive(true);
  l.frame();
  // Only the walker stands in it.
  EXPECT_EQ(l.health().RuntimeValue, 50);
  // The walker leaves as the body tagged Player arrives, so the heal can only come from the body.
  // It has no health component: the pickup adds to the shared variable.
  l.object("Walker").transform().setPosition({90, 0, 0});
  l.object("Body").transform().setPosition({50, 0, 0});
  l.frame();
  EXPECT_EQ(l.health().RuntimeValue, 75);  // two colliders entered, one heal
  EXPECT_EQ(l.asset<GameEvent>("Healed").timesRaised(), 1);
  EXPECT_EQ(l.world->findByName("Pickup"), nullptr);
  int shown = 0;
  // The pool also holds idle texts, which are skipped. Exactly one may be active, as a second
  // would mean a number for each collider.
  for (auto& ref : ObjectPooler::SharedInstance->pooledObjects()) {
    GameObject* o = ref.get();
    if (!o->activeSelf()) continue;
    // The label sits on the template's child, not on the pooled object itself.
    auto* label = o->transform().child(0)->gameObject().getComponent<TextLabel>();
    EXPECT_EQ(label->text, "+25");
    EXPECT_EQ(label->color, Color32::green().toColor());
    EXPECT_EQ(o->transform().position(), (Vec3{50, 0, 0}));
    ++shown;
  }
  EXPECT_EQ(shown, 1);
}

}  // namespace
