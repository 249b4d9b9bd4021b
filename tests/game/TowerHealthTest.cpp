/*
 * Hurts towers in a small scene loaded from JSON text and follows what happens up to their fall:
 * health, bar, flash, floating numbers, refund, ruins and drops. HurtEnemy changes the health and
 * shows the hit at once, while the fall waits for the tower's next frame step, so the tests call
 * frame() between a deadly hit and the checks on the fall. The Level's frame() also counts the
 * sounds of falling towers, which is how a fall that happened twice would be noticed. The last
 * test lets a DestroyTowerOverTime component do the damage instead.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/FloatVariable.h"
#include "game/level/ObjectPooler.h"
#include "game/towers/TowerHealth.h"

using namespace sw;
using namespace sw::test;

namespace {

// A tower on a ground square with ruins under it, and a bare one off the ground: no bar, no
// model, no death effect. `extra` goes on the first tower's object as more components.
std::map<std::string, std::string> files(const std::string& extra = "") {
  // `extra` is put right after the TowerHealth entry, so it must be empty or begin with a comma.
  // Souls start at 2 and the cost is 15, so a single refund gives 17 and a second one would give
  // 32.
  return {
      {"project.json", R"({"tags": ["Ground", "DamageableTower", "FloatingTxt", "Drop"]})"},
      {"assets/level.json", R"({"assets": [
        {"name": "Beep", "kind": "AudioClip", "duration": 30, "layers": [{"wave": "Square", "startFrequency": 440}]},
        {"name": "Mat", "kind": "Material"},
        {"name": "Cost", "kind": "FloatVariable", "Value": 15},
        {"name": "Souls", "kind": "FloatVariable", "Value": 2}
      ]})"},
      {"templates/FloatingTxt.json", R"({"name": "FloatingTxt", "tag": "FloatingTxt",
        "components": [{"type": "SetObjUnActiveAfterX", "ObjectLife": 100}],
        "children": [{"name": "Text", "components": [{"type": "TextLabel", "worldSpace": true}]}]})"},
      {"templates/Heal.json", R"({"name": "Heal", "tag": "Drop"})"},
      {"templates/Puff.json", R"({"name": "Puff", "tag": "Drop"})"},
      {"scenes/Level.json", R"({"objects": [
        {"name": "Pool", "components": [{"type": "ObjectPooler", "_itemsToPool": [{"_amountToPool": 6, "_objectToPool": "FloatingTxt"}]}]},
        {"name": "Sfx", "components": [{"type": "SFXAudioManager", "sounds": [{"name": "TowerDestroyed", "clip": "Beep"}]}]},
        {"name": "Square", "tag": "Ground", "components": [{"type": "BoxCollider", "size": [5, 0.2, 5], "center": [0, -0.12, 0]}],
         "children": [{"name": "DestroyedTower", "active": false}]},
        {"name": "Tower", "tag": "DamageableTower", "components": [
          {"type": "BoxCollider", "size": [1.8, 2.5, 1.8], "center": [0, 1.25, 0]},
          {"type": "TowerHealth", "myMaxHealth": 20, "IHaveAHealthBar": true, "healthBar": "Tower/Bar", "model": "Tower/Model",
           "deathParticle": "Puff", "healthPickup": "Heal", "myTowerCost": "Cost", "inGameCurrency": "Souls"})" +
                                  extra + R"(],
         "children": [
          {"name": "Model", "components": [{"type": "Renderer", "material": "Mat"}]},
          {"name": "Bar", "components": [{"type": "HealthBar", "slider": "Tower/Bar/Slider", "fill": "Tower/Bar/Slider/Fill",
             "gradient": {"keys": [{"time": 0, "color": "#FF0000"}, {"time": 1, "color": "#00FF00"}]}}],
           "children": [{"name": "Slider", "components": [{"type": "Slider"}], "children": [
             {"name": "Fill", "components": [{"type": "Image"}]}]}]}]},
        {"name": "Bare", "tag": "DamageableTower", "position": [40, 0, 0], "components": [
          {"type": "TowerHealth", "myMaxHealth": 10, "myTowerCost": "Cost", "inGameCurrency": "Souls"}]},
        {"name": "Unbarred", "tag": "DamageableTower", "position": [80, 0, 0], "components": [
          {"type": "TowerHealth", "myMaxHealth": 10, "IHaveAHealthBar": true, "myTowerCost": "Cost", "inGameCurrency": "Souls"}]}
      ]})"},
  };
}

// The scene lists a single sound, TowerDestroyed, so every sound heard in frame() stands for a
// fallen tower.
struct Level : GameWorld {
  explicit Level(const std::string& extra = "") : GameWorld(files(extra)) {
    if (!world->loadSceneNow("Level")) throw LoadError("level did not load");
    // destroyedSounds already has its 0 here, because members are initialised before the
    // constructor's body runs.
    frame();
  }
  TowerHealth& tower(const char* name = "Tower") { return *object(name).getComponent<TowerHealth>(); }
  float souls() { return asset<FloatVariable>("Souls").RuntimeValue; }
  Slider& slider() { return *object("Slider").getComponent<Slider>(); }
  bool flashing() { return object("Model").getComponent<Renderer>()->isKeywordEnabled("_EMISSION"); }
  bool ruins() { return object("Square").transform().find("DestroyedTower")->gameObject().activeSelf(); }
  // The pickup and the death effect share the tag Drop, so one complete fall counts as 2.
  int drops() {
    std::vector<GameObject*> out;
    world->findAllWithTag("Drop", out);
    return static_cast<int>(out.size());
  }
  // Collects the texts of the pooled objects now active. The pool holds nothing but FloatingTxt
  // copies, whose first child carries the label. They stay up for 100 seconds, so numbers from
  // earlier frames are still included.
  std::vector<std::string> numbers() {
    std::vector<std::string> out;
    for (auto& ref : ObjectPooler::SharedInstance->pooledObjects())
      if (GameObject* o = ref.get(); o && o->activeSelf())
        out.push_back(o->transform().child(0)->gameObject().getComponent<TextLabel>()->text);
    return out;
  }
  void frame(float dt = 0.02f) {
    world->step(dt);
    for (auto& s : SFXAudioManager::instance->sounds)
      if (s.source->isPlaying()) {
        ++destroyedSounds;
        // The clip runs for 30 seconds. Without the stop, one fall would be counted again in each
        // later frame.
        s.source->stop();
      }
  }
  int destroyedSounds = 0;
};

TEST(TowerHealth, AHitOfThirtyOnTwentyLeavesMinusTenAndTheTowerFallsAtItsNextFrameStep) {
  Level l;
  EXPECT_EQ(l.slider().maxValue(), 20);
  l.tower().HurtEnemy(30, true);
  EXPECT_EQ(l.tower()._currentHealth, -10);
  EXPECT_EQ(l.slider().value(), 0);  // the slider keeps the -10 within its range
  // The bar's colour comes from the gradient: red at 0, green at 1. An empty bar is therefore pure
  // red.
  EXPECT_EQ(l.object("Fill").getComponent<Image>()->color, Color(1, 0, 0, 1));
  EXPECT_TRUE(l.flashing());
  EXPECT_EQ(l.numbers(), std::vector<std::string>{"-30"});
  // The health is already below zero, yet the tower stays active until the world steps.
  EXPECT_TRUE(l.object("Tower").activeSelf());

  l.frame();
  EXPECT_FALSE(l.object("Tower").activeSelf());
  EXPECT_EQ(l.destroyedSounds, 1);
  EXPECT_EQ(l.souls(), 17);
  EXPECT_TRUE(l.ruins());
  // One Heal and one Puff. The pickup appears 1 above the tower's origin, as checked below.
  ASSERT_EQ(l.drops(), 2);
  GameObject* heal = l.world->findByName("Heal");
  ASSERT_NE(heal, nullptr);
  EXPECT_EQ(heal->transform().position(), (Vec3{0, 1, 0}));
}

TEST(TowerHealth, TwoHitsThatFinishItInOneFrameMakeOneFall) {
  Level l;
  l.tower().HurtEnemy(10, true);
  // 20 - 10 - 10 is exactly 0, which is enough for a fall. Both hits land before any frame step.
  l.tower().HurtEnemy(10, true);
  // The extra frames give a second fall the time to show itself.
  for (int i = 0; i < 5; ++i) l.frame();
  EXPECT_EQ(l.destroyedSounds, 1);
  EXPECT_EQ(l.drops(), 2);  // one pickup, one effect
  EXPECT_EQ(l.souls(), 17);
}

TEST(TowerHealth, FlashesOnItsOwnMaterialForATenthOfASecond) {
  Level l;
  l.tower().HurtEnemy(1, true);
  l.frame(0.05f);
  l.tower().HurtEnemy(1, true);
  // The first hit is now 0.05 + 0.06 = 0.11 seconds old, past the tenth of a second, and the
  // second only 0.06.
  l.frame(0.06f);
  // The first hit's routine is over; the second still waits, but the glow went off with the first.
  EXPECT_FALSE(l.flashing());
  // The shared material is asked separately, since a glow left on it would reach whatever else
  // uses the asset.
  EXPECT_FALSE(l.object("Model").getComponent<Renderer>()->sharedMaterial()->isKeywordEnabled("_EMISSION"));
  // With false as the second argument the hit takes health but shows neither flash nor number.
  l.tower().HurtEnemy(1, false);
  EXPECT_FALSE(l.flashing());
  EXPECT_EQ(l.numbers().size(), 2u);  // none for the silent hit
}

TEST(TowerHealth, ATowerWithoutBarModelOrEffectFallsOffTheGroundWithItsRefund) {
  // The capture is opened before the level, so messages logged while loading are counted too.
  LogCapture log;
  Level l;
  l.tower("Bare").HurtEnemy(10, true);
  l.tower("Unbarred").HurtEnemy(4, true);
  // 10 - 4 - 4 leaves 2, so this tower stands. It is hit twice because the missing bar must not
  // bring a warning with each hit.
  l.tower("Unbarred").HurtEnemy(4, true);
  l.frame();
  EXPECT_FALSE(l.object("Bare").activeSelf());
  EXPECT_TRUE(log.contains("no deathParticle Obj addedBare"));
  EXPECT_EQ(l.souls(), 17);  // the ray found no ground square: no ruins, the refund all the same
  EXPECT_FALSE(l.ruins());
  EXPECT_EQ(l.tower("Unbarred")._currentHealth, 2);
  int warnings = 0;
  for (auto& line : log.lines()) warnings += line.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
}

TEST(DestroyTowerOverTime, WearsTheTowerDownSilentlyWhileItsBarFalls) {
  // A loss of 1 health every 0.5 seconds, added to the first tower through `extra`.
  Level l(R"(, {"type": "DestroyTowerOverTime", "towerHealthLossSpeed": 0.5})");
  l.frame();  // the first loss comes with the first frame
  EXPECT_EQ(l.tower()._currentHealth, 19);
  EXPECT_EQ(l.slider().value(), 19);
  double first = l.world->time();
  double fell = 0;
  // The limit of 1000 frames, or 50 seconds, keeps the loop from running forever if the tower
  // never falls. `fell` ends it earlier, as the world's time is above 0 by then.
  for (int i = 0; i < 1000 && !fell; ++i) {
    l.frame(0.05f);
    EXPECT_FALSE(l.flashing());
    if (!l.object("Tower").activeSelf()) fell = l.world->time();
  }
  EXPECT_TRUE(l.numbers().empty());
  // The 20th loss comes 19 intervals after the first; the tower falls at its next frame step.
  EXPECT_NEAR(fell - first, 19 * 0.5, 0.051);
  EXPECT_EQ(l.destroyedSounds, 1);
}

}  // namespace
