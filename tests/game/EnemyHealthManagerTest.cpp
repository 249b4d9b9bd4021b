/*
 * Drives enemies through damage, death, plague and respawn in a small world built from JSON text.
 * enemy() writes one enemy with its children, files() puts the enemies in a scene beside the sound
 * and pool objects, and Arena loads that scene and runs one step before a test begins. The tests
 * then call HurtEnemy or SetPlagueDebuffTrue, advance the world and read the outcome from
 * components, assets and the object list. The time steps are powers of two, so sums such as 0.875
 * are exact and can be compared with ==.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/FloatVariable.h"
#include "game/enemies/EnemyHealthManager.h"
#include "game/enemies/HealthBar.h"
#include "game/level/ObjectPooler.h"

using namespace sw;
using namespace sw::test;

namespace {

// An enemy on the enemy layer with a model, a drop point, a plague effect and a bar; `extra`
// adds objects to the scene. Enemies carry a body so that their trigger volumes report contacts.
std::string enemy(const std::string& name, Vec3 p, const std::string& fields, int layer = 10) {
  auto n = [](float v) { return std::to_string(v); };
  // `fields` lands inside the EnemyHealthManager entry right after a value, so it is either empty
  // or starts with a comma. The object ends with a comma as well: enemies can be joined with +,
  // but another object has to follow the last one. The root is turned 45 degrees and Drop 90 more,
  // which lets a test tell the two rotations apart.
  return R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "position": [)" + n(p.x) +
         "," + n(p.y) + "," + n(p.z) + R"(], "rotation": [0, 45, 0],
    "components": [{"type": "KinematicBody"}, {"type": "SphereCollider", "isTrigger": true, "radius": 1},
      {"type": "EnemyHealthManager", "MyMaxHealth": 10, "numberOfActiveEnemies": "Active", "model": ")" +
         name + R"(/Model", "plagueParticle": ")" + name + R"(/PlagueFx")" + fields + R"(}],
    "children": [
      {"name": "Model", "components": [{"type": "Renderer", "material": "Skin"}]},
      {"name": "Drop", "position": [0, 1, 0], "rotation": [0, 90, 0]},
      {"name": "PlagueFx", "active": false},
      {"name": "Bar", "components": [{"type": "Slider"}, {"type": "HealthBar", "slider": ")" +
         name + R"(/Bar", "fill": ")" + name + R"(/Bar/Fill",
        "gradient": {"keys": [{"time": 0, "color": "#FF0000"}, {"time": 1, "color": "#00FF00"}]}}],
       "children": [{"name": "Fill", "components": [{"type": "Image"}]}]}]},)";
}

// The paths name Grunt outright, so this text fits only an enemy of that name.
const char* kFull = R"(, "IHaveAHealthBar": true, "healthBar": "Grunt/Bar", "currencyObject": "Coin",
  "currencySpawn": "Grunt/Drop", "deathParticle": "Puff")";

// Active starts at 5, so one death reads as 4. The closing End object takes up the comma left by
// the last enemy.
std::map<std::string, std::string> files(const std::string& objects) {
  return {
      {"assets/enemy.json", R"({"assets": [
        {"name": "Active", "kind": "FloatVariable", "Value": 5},
        {"name": "Skin", "kind": "Material", "emissionColor": "#FFFFFF"},
        {"name": "Thud", "kind": "AudioClip", "duration": 0.5, "layers": [{"wave": "Square", "startFrequency": 110}]}
      ]})"},
      {"templates/Coin.json", R"({"name": "Coin"})"},
      {"templates/Puff.json", R"({"name": "Puff"})"},
      {"templates/FloatingTxt.json", R"({"name": "FloatingTxt", "tag": "FloatingTxt",
        "children": [{"name": "Text", "components": [{"type": "TextLabel", "worldSpace": true}]}]})"},
      {"scenes/Arena.json", R"({"objects": [
        {"name": "Sfx", "components": [{"type": "SFXAudioManager", "sounds": [{"name": "EnemyDeath", "clip": "Thud"}]}]},
        {"name": "Pool", "components": [{"type": "ObjectPooler", "_itemsToPool": [{"_amountToPool": 4, "_objectToPool": "FloatingTxt"}]}]},
        )" + objects + R"(
        {"name": "End"}
      ]})"},
  };
}

struct Arena : GameWorld {
  explicit Arena(const std::string& objects) : GameWorld(files(objects)) {
    world->loadSceneNow("Arena");
    world->step(0.25f);  // before-first-frame steps
  }
  EnemyHealthManager& health(const std::string& name) {
    return *object(name).getComponent<EnemyHealthManager>();
  }
  float active() { return asset<FloatVariable>("Active").RuntimeValue; }
  int count(const std::string& name) {
    // Destroyed objects can still be in the list, so they are skipped. A name that is absent gives
    // 0, which is the answer expected for an enemy that survives.
    int n = 0;
    for (auto& o : world->objects())
      if (o->name() == name && !o->destroyed()) ++n;
    return n;
  }
  bool glowing(const std::string& name) {
    // Asks this enemy's renderer and not the Skin asset, because the asset is shared and the glow
    // must not be.
    return object(name + "/Model").getComponent<Renderer>()->isKeywordEnabled(Material::kEmission);
  }
  Slider& slider(const std::string& name) { return *object(name + "/Bar").getComponent<Slider>(); }
  Color fill(const std::string& name) { return object(name + "/Bar/Fill").getComponent<Image>()->color; }
  GameObject& object(const std::string& path) {
    // Only the first slash splits the path: "Grunt/Bar/Fill" finds the root Grunt, then Bar/Fill
    // below it. Child names repeat under each enemy, so a child has to be looked up from its root.
    // The path must exist, since the result is used without a null test.
    auto slash = path.find('/');
    GameObject& root = GameWorld::object(path.substr(0, slash));
    if (slash == std::string::npos) return root;
    return root.transform().find(path.substr(slash + 1))->gameObject();
  }
};

// A hit only lowers the number; the next step decides the death. Hits of 6 and 6 take 10 to -2
// with the enemy still active, and the step then pays out one death, not two.
TEST(EnemyHealthManager, DeathIsTestedOnceAtTheFrameStep) {
  struct Case {
    const char* what;
    std::vector<float> hits;
    bool dies;
  } cases[] = {
      {"two hits in one frame past the health", {6, 6}, true},
      {"a hit of exactly the health", {10}, true},
      {"a hit short of it", {9.5f}, false},
  };
  for (auto& c : cases) {
    // A new world for each case puts Active back to 5 and drops the coins of the case before.
    Arena a(enemy("Grunt", {2, 0, 0}, kFull));
    auto& h = a.health("Grunt");
    float total = 0;
    for (float d : c.hits) {
      h.HurtEnemy(d);
      total += d;
    }
    EXPECT_FLOAT_EQ(h._currentHealth, 10 - total) << c.what;  // no floor, no death inside the hit
    EXPECT_TRUE(a.object("Grunt").activeSelf()) << c.what;
    a.world->step(0.25f);
    // A death paid out again on this second step would show as Active 3 or two coins.
    a.world->step(0.25f);
    EXPECT_EQ(a.object("Grunt").activeSelf(), !c.dies) << c.what;
    EXPECT_EQ(a.active(), c.dies ? 4 : 5) << c.what;
    EXPECT_EQ(a.count("Coin"), c.dies ? 1 : 0) << c.what;
    EXPECT_EQ(a.count("Puff"), c.dies ? 1 : 0) << c.what;
    // The clip lasts 0.5 s and the death falls in the first of the two 0.25 s steps, so it is
    // still playing here.
    EXPECT_EQ(SFXAudioManager::instance->IsPlaying("EnemyDeath"), c.dies) << c.what;
  }
}

TEST(EnemyHealthManager, DropAtTheDropPointAndEffectWithTheEnemysRotation) {
  Arena a(enemy("Grunt", {2, 0, 0}, kFull));
  a.health("Grunt").HurtEnemy(50);
  a.world->step(0.25f);
  GameObject& coin = a.object("Coin");
  GameObject& puff = a.object("Puff");
  Transform& drop = a.object("Grunt/Drop").transform();
  EXPECT_EQ(coin.transform().position(), drop.position());
  // The rotations are compared by angle with a tolerance, since the drop point's is combined with
  // its parent's in floating point.
  EXPECT_NEAR(Quat::angle(coin.transform().rotation(), drop.rotation()), 0, 1e-3f);
  EXPECT_EQ(puff.transform().position(), drop.position());
  EXPECT_NEAR(Quat::angle(puff.transform().rotation(), a.object("Grunt").transform().rotation()), 0, 1e-3f);
}

TEST(EnemyHealthManager, MissingDropAndEffectAreLoggedAndTheDeathGoesOn) {
  // Capturing starts before the world is built, so no message from loading or the first step is
  // lost.
  LogCapture log;
  Arena a(enemy("Grunt", {2, 0, 0}, ""));
  a.health("Grunt").HurtEnemy(10);
  a.world->step(0.25f);
  EXPECT_TRUE(log.contains("no currency Obj addedGrunt"));
  EXPECT_TRUE(log.contains("no deathParticle Obj addedGrunt"));
  EXPECT_FALSE(a.object("Grunt").activeSelf());
  EXPECT_EQ(a.active(), 4);
}

// One step is 0.015625 s, so seven steps are the first count to pass 0.1 s. The glow is checked
// right after each hit with no step between, so HurtEnemy itself has to switch it on.
TEST(EnemyHealthManager, HurtFlashGlowsOnTheEnemysOwnMaterialForATenthOfASecond) {
  Arena a(enemy("Grunt", {2, 0, 0}, kFull) + enemy("Other", {-20, 0, 0}, ""));
  const float dt = 1.0f / 64;
  auto& h = a.health("Grunt");
  h.HurtEnemy(1);
  EXPECT_TRUE(a.glowing("Grunt"));
  EXPECT_FALSE(a.glowing("Other"));
  // Had the keyword been set on the shared asset, Other would glow as well.
  EXPECT_FALSE(a.asset<Material>("Skin").isKeywordEnabled(Material::kEmission));
  a.steps(4, dt);
  h.HurtEnemy(1);  // 0.0625 s later: its own routine, not merged with the first
  a.steps(3, dt);  // 0.109 s after the first hit: the first routine switches the glow off
  EXPECT_FALSE(a.glowing("Grunt"));
  // Eleven steps after the first hit and seven after the second, both routines have run out.
  a.steps(4, dt);
  EXPECT_FALSE(a.glowing("Grunt"));
  // A second hit that starts a flash glows again, and the copy is reused, not remade.
  const Material* copy = a.object("Grunt/Model").getComponent<Renderer>()->drawnMaterial();
  h.HurtEnemy(1);
  EXPECT_TRUE(a.glowing("Grunt"));
  EXPECT_EQ(a.object("Grunt/Model").getComponent<Renderer>()->drawnMaterial(), copy);
}

TEST(EnemyHealthManager, PlagueTicksWhenItsTimerPassesTheRateAndEndsAfterItsDuration) {
  Arena a(enemy("Grunt", {2, 0, 0}, kFull));
  auto& h = a.health("Grunt");
  h.SetPlagueDebuffTrue(1, 1, 3);
  std::vector<float> ticks;
  float ended = -1;
  float health = h._currentHealth;
  for (int i = 1; i <= 20; ++i) {
    a.world->step(0.25f);
    if (h._currentHealth < health) ticks.push_back(i * 0.25f);
    health = h._currentHealth;
    if (ended < 0 && !h.plagueDebuff) ended = i * 0.25f;
    if (i == 1) {
      EXPECT_TRUE(a.object("Grunt/PlagueFx").activeSelf());
    }
  }
  EXPECT_EQ(ticks, (std::vector<float>{1.25f, 2.5f}));
  EXPECT_EQ(ended, 3.25f);
  EXPECT_EQ(h._currentHealth, 8);
  EXPECT_FALSE(a.object("Grunt/PlagueFx").activeSelf());
  EXPECT_EQ(a.slider("Grunt").value(), 8);  // ticks go through the one damage entry
  // Each tick shows its number from the pool.
  int shown = 0;
  // Entries are counted by their text and not by whether they are active, so a number that has
  // already been put away still counts.
  for (auto& o : ObjectPooler::SharedInstance->pooledObjects())
    if (o && o->transform().child(0)->gameObject().getComponent<TextLabel>()->text == "-1") ++shown;
  EXPECT_EQ(shown, 2);
}

TEST(EnemyHealthManager, RenewingThePlagueKeepsTheTickPhase) {
  Arena a(enemy("Grunt", {2, 0, 0}, kFull));
  auto& h = a.health("Grunt");
  const float dt = 0.125f;
  h.SetPlagueDebuffTrue(1, 1, 3);
  a.steps(7, dt);  // 0.875 s into the first interval
  ASSERT_EQ(h._currentHealth, 10);
  // The new damage is 2, so a drop from 10 to 8 shows that the pending tick uses the renewed
  // values. Had the timer gone back to zero, the tick would need nine more steps instead of two.
  h.SetPlagueDebuffTrue(2, 1, 3);
  EXPECT_EQ(h.plagueTickTimer, 0.875f);
  a.world->step(dt);  // timer exactly 1: not past the rate
  EXPECT_EQ(h._currentHealth, 10);
  a.world->step(dt);  // 0.25 s after the renewal, not a full interval
  EXPECT_EQ(h._currentHealth, 8);
}

// Near and Decoy both lie 1.5 from Carrier, within the two trigger radii of 1 + 1, so only the
// layer separates them. They are about 2.12 from each other and do not touch.
TEST(EnemyHealthManager, PlagueSpreadsToTouchingEnemiesOnTheEnemyLayerOnly) {
  // Carrier touches Near (enemy layer) and Decoy (default layer); Far touches nobody.
  Arena a(enemy("Carrier", {0, 0, 0}, "") + enemy("Near", {1.5f, 0, 0}, "") +
          enemy("Decoy", {0, 0, 1.5f}, "", 0) + enemy("Far", {20, 0, 0}, ""));
  auto& near = a.health("Near");
  near.plagueTickTimer = 0.5f;
  a.health("Carrier").SetPlagueDebuffTrue(3, 0.75f, 4);
  a.world->step(0.125f);
  EXPECT_TRUE(near.plagueDebuff);
  EXPECT_EQ(near.plagueTickDamage, 3);
  EXPECT_EQ(near.plagueTickRate, 0.75f);
  EXPECT_EQ(near.plagueDebuffDuration, 4);
  EXPECT_FALSE(a.health("Decoy").plagueDebuff);
  EXPECT_FALSE(a.health("Far").plagueDebuff);
  a.world->step(0.125f);  // its own frame step shows its effect; the spread left its tick timer
  EXPECT_TRUE(a.object("Near/PlagueFx").activeSelf());
  // At most 0.25 s was added to the preset 0.5, and 0.75 is not past the rate. No tick can have
  // zeroed the timer yet, so a lower value would mean that the spread reset it.
  EXPECT_GE(near.plagueTickTimer, 0.5f);
  // While they touch, the spread keeps restarting the other's plague time.
  a.steps(8, 0.125f);
  // Left alone, this timer would stand near 1.25 s after ten steps.
  EXPECT_LT(near.plagueDurationTimer, 0.25f);
}

TEST(EnemyHealthManager, RespawnedEnemyComesBackClean) {
  Arena a(enemy("Grunt", {2, 0, 0}, kFull));
  auto& h = a.health("Grunt");
  h.SetPlagueDebuffTrue(1, 0.1f, 10);
  a.steps(2, 0.25f);
  h.HurtEnemy(20);                             // dies glowing and plagued
  EXPECT_EQ(a.fill("Grunt"), Color(1, 0, 0));  // an empty bar
  // Shorter than the 0.1 s flash, so the enemy is put away before the routine of the last hit can
  // switch the glow off. Reactivation has to clear it.
  a.world->step(0.0625f);
  ASSERT_FALSE(a.object("Grunt").activeSelf());
  a.object("Grunt").setActive(true);
  // Read before another step, so the reset must happen in the activation itself.
  EXPECT_EQ(h._currentHealth, 10);
  EXPECT_EQ(a.slider("Grunt").maxValue(), 10);
  EXPECT_EQ(a.slider("Grunt").value(), 10);
  EXPECT_EQ(a.fill("Grunt"), Color(0, 1, 0));
  EXPECT_FALSE(h.plagueDebuff);
  EXPECT_FALSE(a.object("Grunt/PlagueFx").activeSelf());
  EXPECT_FALSE(a.glowing("Grunt"));
  // A plague left over at rate 0.1 would tick within this step and lower the health below 10.
  a.world->step(0.25f);
  EXPECT_TRUE(a.object("Grunt").activeSelf());
  EXPECT_EQ(h._currentHealth, 10);
}

TEST(EnemyHealthManager, BarFollowsHealthOnlyWhenTheEnemyHasOne) {
  Arena a(enemy("Grunt", {2, 0, 0}, kFull) +
          enemy("Plain", {-20, 0, 0}, R"(, "IHaveAHealthBar": false, "healthBar": "Plain/Bar")"));
  // 7.5 of 10 is 0.75 along the red to green gradient: red 0.25, green 0.75.
  a.health("Grunt").HurtEnemy(2.5f);
  EXPECT_EQ(a.slider("Grunt").value(), 7.5f);
  Color c = a.fill("Grunt");
  EXPECT_NEAR(c.r, 0.25f, 1e-4f);
  EXPECT_NEAR(c.g, 0.75f, 1e-4f);

  Slider& untouched = a.slider("Plain");
  Color before = a.fill("Plain");
  a.health("Plain").HurtEnemy(4);
  // Switching off and on also runs the respawn reset, the other place where a bar could be
  // written. Plain does have a healthBar reference, so only the flag keeps its bar out of use.
  a.object("Plain").setActive(false);
  a.object("Plain").setActive(true);
  EXPECT_EQ(untouched.maxValue(), 1);  // the slider's own range, never set
  EXPECT_EQ(untouched.value(), 0);
  EXPECT_EQ(a.fill("Plain"), before);
}

TEST(HealthBar, ValueStaysInTheSliderRangeAndColourFollowsTheNormalisedValue) {
  Arena a(enemy("Grunt", {2, 0, 0}, kFull));
  HealthBar& bar = *a.object("Grunt/Bar").getComponent<HealthBar>();
  // With a maximum of 10, -5 is held at 0 and 40 at 10, so the gradient is read at 0 and 1 and not
  // beyond its ends.
  struct Case {
    float health, value, t;
  } cases[] = {{-5, 0, 0}, {2.5f, 2.5f, 0.25f}, {40, 10, 1}};
  for (auto& c : cases) {
    bar.SetMaxHealth(10);
    bar.SetHealth(c.health);
    EXPECT_EQ(a.slider("Grunt").value(), c.value) << c.health;
    EXPECT_EQ(a.fill("Grunt"), bar.gradient.evaluate(c.t)) << c.health;
  }
}

}  // namespace
