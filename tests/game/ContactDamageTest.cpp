#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/BoolVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/enemies/BarbarianDamageWhileColliding.h"
#include "game/level/ObjectPooler.h"
#include "game/towers/TowerHealth.h"

using namespace sw;
using namespace sw::test;

namespace {

// A walker whose contact volume reaches 1 from its centre, striking 5 every 0.05 s; the hero, a
// tower with a wide search volume of its own, a tower-tagged object without tower health, and a
// bullet, all far apart. Objects are moved into the walker's reach by the tests.
const std::map<std::string, std::string> kFiles = {
    {"project.json", R"({"tags": ["Player", "DamageableTower", "FloatingTxt", "PlayerBullet"]})"},
    {"assets/level.json", R"({"assets": [
      {"name": "Beep", "kind": "AudioClip", "duration": 30, "layers": [{"wave": "Square", "startFrequency": 440}]},
      {"name": "Health", "kind": "FloatVariable", "Value": 100},
      {"name": "Invincible", "kind": "BoolVariable"},
      {"name": "Hurt", "kind": "GameEvent"},
      {"name": "Cost", "kind": "FloatVariable"},
      {"name": "Souls", "kind": "FloatVariable"}
    ]})"},
    {"templates/FloatingTxt.json", R"({"name": "FloatingTxt", "tag": "FloatingTxt",
      "components": [{"type": "SetObjUnActiveAfterX", "ObjectLife": 100}],
      "children": [{"name": "Text", "components": [{"type": "TextLabel", "worldSpace": true}]}]})"},
    {"scenes/Level.json", R"({"objects": [
      {"name": "Pool", "components": [{"type": "ObjectPooler", "_itemsToPool": [{"_amountToPool": 8, "_objectToPool": "FloatingTxt"}]}]},
      {"name": "Sfx", "components": [{"type": "SFXAudioManager", "sounds": [{"name": "SFX_Default_Attack", "clip": "Beep"}]}]},
      {"name": "Walker", "components": [
        {"type": "KinematicBody"}, {"type": "SphereCollider", "isTrigger": true, "radius": 1},
        {"type": "Animator"},
        {"type": "BarbarianDamageWhileColliding", "_CollidingDamageEveryX": 0.05, "_damage": 5, "playersCurrentHealth": "Health",
         "PlayerHealthDecreasedEvent": "Hurt", "isPlayerInvincible": "Invincible", "anim": "Walker"}]},
      {"name": "Hero", "tag": "Player", "position": [100, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.5}]},
      {"name": "Tower", "tag": "DamageableTower", "position": [200, 0, 0], "components": [
        {"type": "SphereCollider", "radius": 0.5}, {"type": "SphereCollider", "isTrigger": true, "radius": 6},
        {"type": "TowerHealth", "myMaxHealth": 1000, "myTowerCost": "Cost", "inGameCurrency": "Souls"}]},
      {"name": "Fake", "tag": "DamageableTower", "position": [300, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.5}]},
      {"name": "Bullet", "tag": "PlayerBullet", "position": [400, 0, 0], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.2}]}
    ]})"},
};

struct Level : GameWorld {
  Level() : GameWorld(kFiles) {
    if (!world->loadSceneNow("Level")) throw LoadError("level did not load");
    step();
  }
  float health() { return asset<FloatVariable>("Health").RuntimeValue; }
  float towerHealth() { return object("Tower").getComponent<TowerHealth>()->_currentHealth; }
  bool walking() { return object("Walker").getComponent<Animator>()->getBool("isWalking"); }
  void put(const char* name, Vec3 at) { object(name).transform().setPosition(at); }
  void away(const char* name) { put(name, {0, 0, -500}); }
  // One frame of exactly one physics step.
  void step() {
    world->step(0.02f);
    for (auto& s : SFXAudioManager::instance->sounds)
      if (s.source->isPlaying()) {
        ++strikes;
        s.source->stop();
      }
  }
  // The numbers shown since the last call, which are then put away.
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (auto& ref : ObjectPooler::SharedInstance->pooledObjects())
      if (GameObject* o = ref.get(); o && o->activeSelf()) {
        auto* label = o->transform().child(0)->gameObject().getComponent<TextLabel>();
        EXPECT_EQ(label->color, Color32::red().toColor());
        out.push_back(label->text);
        o->setActive(false);
      }
    return out;
  }
  int strikes = 0;
};

TEST(ContactDamage, TheFirstContactHitsAtOnceThenOnceTheIntervalIsStrictlyExceeded) {
  Level l;
  l.put("Hero", {0.8f, 0, 0});
  std::vector<float> healthAfter;
  for (int i = 0; i < 7; ++i) {
    l.step();
    healthAfter.push_back(l.health());
  }
  // 0.02 s a step: the timer reaches 0.06 > 0.05 on the third step after each hit.
  EXPECT_EQ(healthAfter, (std::vector<float>{95, 95, 95, 90, 90, 90, 85}));
  EXPECT_EQ(l.asset<GameEvent>("Hurt").timesRaised(), 3);
  EXPECT_EQ(l.strikes, 3);
  EXPECT_EQ(l.shown(), (std::vector<std::string>{"-5", "-5", "-5"}));
  EXPECT_FALSE(l.walking());
}

TEST(ContactDamage, AnInvincibleHeroTakesNothingWhileTheTimerGoesOn) {
  Level l;
  l.asset<BoolVariable>("Invincible").Value = true;
  l.put("Hero", {0.8f, 0, 0});
  for (int i = 0; i < 10; ++i) l.step();
  EXPECT_EQ(l.health(), 100);
  EXPECT_EQ(l.asset<GameEvent>("Hurt").timesRaised(), 0);
  EXPECT_EQ(l.strikes, 0);
  EXPECT_TRUE(l.shown().empty());
  l.asset<BoolVariable>("Invincible").Value = false;
  l.step();
  EXPECT_EQ(l.health(), 95);
}

TEST(ContactDamage, LeavingRefillsTheTimerAndAnyLeaverSetsTheWalkerWalking) {
  Level l;
  l.put("Hero", {0.8f, 0, 0});
  l.step();
  EXPECT_EQ(l.health(), 95);
  l.away("Hero");
  l.step();
  EXPECT_TRUE(l.walking());
  l.put("Hero", {0.8f, 0, 0});
  l.step();
  EXPECT_EQ(l.health(), 90);  // hit on the first step back, though the interval had not passed
  EXPECT_FALSE(l.walking());

  // A bullet passing through is no contact, but its leaving sets the walker walking again.
  l.put("Bullet", {0, 0, 0.5f});
  l.step();
  l.away("Bullet");
  l.step();
  EXPECT_TRUE(l.walking());
  EXPECT_EQ(l.health(), 90);  // the hero stayed, the interval has not passed again
}

// A walker shows its walk from the moment it comes out, and again when it comes back from the
// pool after dying mid-strike.
TEST(ContactDamage, AWalkerWalksFromItsFirstFrameAndAfterEveryReactivation) {
  Level l;
  EXPECT_TRUE(l.walking());
  l.put("Hero", {0.8f, 0, 0});
  l.step();
  ASSERT_FALSE(l.walking());
  l.object("Walker").setActive(false);
  l.object("Walker").setActive(true);
  EXPECT_TRUE(l.walking());
}

TEST(ContactDamage, TheHeroAndATowerShareOneTimer) {
  Level l;
  l.put("Hero", {0.8f, 0, 0});
  l.put("Tower", {-0.8f, 0, 0});
  for (int i = 0; i < 6; ++i) l.step();
  // Both contacts feed the timer each step: hits come twice as often, to whoever tips it over.
  float dealt = (100 - l.health()) + (1000 - l.towerHealth());
  EXPECT_EQ(dealt, 5 * 4);
  EXPECT_GT(l.health(), 80);
  EXPECT_LT(l.towerHealth(), 1000);
  // The walker's number and the tower's own.
  EXPECT_EQ(l.shown().size(), static_cast<size_t>((100 - l.health()) / 5 + 2 * (1000 - l.towerHealth()) / 5));
}

TEST(ContactDamage, ATowersSearchVolumeIsNotTheTowerItself) {
  Level l;
  l.put("Tower", {4, 0, 0});  // its wide trigger reaches the walker, its body does not
  for (int i = 0; i < 10; ++i) l.step();
  EXPECT_EQ(l.towerHealth(), 1000);
  l.put("Tower", {1.2f, 0, 0});
  l.step();
  EXPECT_EQ(l.towerHealth(), 995);
}

TEST(ContactDamage, ATaggedTowerWithoutTowerHealthIsSkippedWithOneWarning) {
  Level l;
  LogCapture log;
  l.put("Fake", {0.8f, 0, 0});
  for (int i = 0; i < 10; ++i) l.step();
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(l.strikes, 0);
  EXPECT_TRUE(l.shown().empty());
}

}  // namespace
