#include <gtest/gtest.h>

#include <utility>

#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/enemies/EnemyHealthManager.h"
#include "game/enemies/EnemyMove.h"
#include "game/level/ObjectPooler.h"
#include "game/towers/DamageTower.h"
#include "game/towers/NecroticTower.h"
#include "game/towers/PlagueTower.h"
#include "game/towers/RangeTower.h"
#include "game/towers/RangeTowerProjectile.h"
#include "game/towers/RangeTowerShoot.h"
#include "game/towers/SlowTower.h"

using namespace sw;
using namespace sw::test;

namespace {

// An enemy on the "Enemy" layer with health and a mover; far from the hero's reach.
std::string enemy(const std::string& name, float x, float z, const std::string& layer = "Enemy") {
  return R"({"name": ")" + name + R"(", "layer": ")" + layer + R"(", "position": [)" + std::to_string(x) +
         ", 0, " + std::to_string(z) + R"(], "components": [
      {"type": "SphereCollider", "radius": 0.5},
      {"type": "NavAgent"},
      {"type": "EnemyHealthManager", "MyMaxHealth": 1000},
      {"type": "EnemyMove", "MyMoveSpeed": 4, "EnemyDetectionRange": "Detect"}]})";
}

// A tower at the origin with a trigger volume of radius 1 and its power-up effect as child "Fx".
std::string tower(const std::string& kind, const std::string& fields, const std::string& children = "") {
  return R"({"name": "Tower", "layer": "Tower", "components": [
      {"type": "SphereCollider", "radius": 1, "isTrigger": true},
      {"type": ")" +
         kind +
         R"(", "EnemyLayerMask": ["Enemy"], "TowerDamage": 10, "poweredUpDamage": 5, "TowerRadius": 5)" +
         fields + R"(}], "children": [{"name": "Fx", "active": false})" + children + "]}";
}

const char* kProjectile = R"({"name": "%N", "tag": "%N", "components": [
    {"type": "KinematicBody"}, {"type": "SphereCollider", "radius": 0.25, "isTrigger": true},
    {"type": "RangeTowerProjectile", "_speed": 8, "_bulletLife": 2}]})";

std::string projectileTemplate(const std::string& name) {
  std::string s = kProjectile;
  for (size_t p; (p = s.find("%N")) != std::string::npos;) s.replace(p, 2, name);
  return s;
}

std::map<std::string, std::string> levelFiles(const std::string& objects) {
  return {
      {"project.json",
       R"({"layers": {"0": "Default", "9": "Player", "10": "Enemy", "11": "Tower"},
           "tags": ["Player", "Wall", "FloatingTxt", "RangeTowerProjectile", "RangeTowerProjectileLarge"]})"},
      {"assets/level.json", R"({"assets": [
        {"name": "Beep", "kind": "AudioClip", "duration": 30, "layers": [{"wave": "Square", "startFrequency": 440}]},
        {"name": "Detect", "kind": "FloatVariable", "Value": 0.01},
        {"name": "HeroHealth", "kind": "FloatVariable", "Value": 100},
        {"name": "HeroMax", "kind": "FloatVariable", "Value": 100},
        {"name": "HeroHealed", "kind": "GameEvent"}
      ]})"},
      {"templates/FloatingTxt.json", R"({"name": "FloatingTxt", "tag": "FloatingTxt",
        "components": [{"type": "SetObjUnActiveAfterX", "ObjectLife": 100}],
        "children": [{"name": "Text", "components": [{"type": "TextLabel", "worldSpace": true}]}]})"},
      {"templates/RangeTowerProjectile.json", projectileTemplate("RangeTowerProjectile")},
      {"templates/RangeTowerProjectileLarge.json", projectileTemplate("RangeTowerProjectileLarge")},
      {"scenes/Level.json", R"({"objects": [
        {"name": "Pool", "components": [{"type": "ObjectPooler", "_itemsToPool": [
          {"_amountToPool": 4, "_objectToPool": "FloatingTxt"},
          {"_amountToPool": 1, "_objectToPool": "RangeTowerProjectile"},
          {"_amountToPool": 1, "_objectToPool": "RangeTowerProjectileLarge"}]}]},
        {"name": "Sfx", "components": [{"type": "SFXAudioManager", "sounds": [
          {"name": "TowerMeleeAttack", "clip": "Beep"}, {"name": "TowerRangeAttack", "clip": "Beep"}]}]},
        {"name": "Hero", "tag": "Player", "layer": "Player", "position": [0, 0, -40],
         "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 2}]},
        {"name": "Probe", "position": [0, 0, 60], "components": [{"type": "KinematicBody"}, {"type": "SphereCollider", "radius": 0.25}]},
        )" + objects + R"(
      ]})"},
  };
}

struct Shown {
  std::string text;
  Vec3 at;
  Color color;
};

struct Level : GameWorld {
  explicit Level(const std::string& objects) : GameWorld(levelFiles(objects)) {
    if (!world->loadSceneNow("Level")) throw LoadError("level did not load");
  }
  // An object by its path from a scene root, "Tower/Head/Gun".
  GameObject& at(const std::string& path) {
    size_t slash = path.find('/');
    GameObject& root = object(path.substr(0, slash));
    if (slash == std::string::npos) return root;
    Transform* t = root.transform().find(path.substr(slash + 1));
    if (!t) throw LoadError("test fixture: no object " + path);
    return t->gameObject();
  }
  template <class T>
  T& get(const std::string& name) {
    T* c = at(name).getComponent<T>();
    if (!c) throw LoadError("test fixture: " + name + " has no such behaviour");
    return *c;
  }
  EnemyHealthManager& health(const std::string& name) { return get<EnemyHealthManager>(name); }
  float hp(const std::string& name) { return health(name)._currentHealth; }

  // One frame; every sound that started in it is noted with the time at the frame's end.
  void frame(float dt) {
    world->step(dt);
    listen();
  }
  void frames(int n, float dt) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  void listen() {
    for (auto& s : SFXAudioManager::instance->sounds)
      if (s.source->isPlaying()) {
        sounds.emplace_back(s.name, world->time());
        s.source->stop();
      }
  }
  // The floating numbers on show, oldest first, which are then put away.
  std::vector<Shown> takeShown() {
    std::vector<Shown> out;
    for (auto& ref : ObjectPooler::SharedInstance->pooledObjects()) {
      GameObject* o = ref.get();
      if (!o || !o->activeSelf() || !o->compareTag("FloatingTxt")) continue;
      auto* label = o->transform().child(0)->gameObject().getComponent<TextLabel>();
      out.push_back({label->text, o->transform().position(), label->color});
      o->setActive(false);
    }
    return out;
  }
  std::vector<std::string> takeTexts() {
    std::vector<std::string> out;
    for (auto& s : takeShown()) out.push_back(s.text);
    return out;
  }
  // Something walks into the tower's trigger volume by physics.
  void poke() {
    auto& probe = object("Probe").transform();
    probe.setPosition(Vec3(0, 0, 0));
    frame(0.25f);
    probe.setPosition(Vec3(0, 0, 60));
    frame(0.25f);
  }

  std::vector<std::pair<std::string, double>> sounds;
};

const float dt = 0.25f;

TEST(TowersDefault, ActivatesOnceTheIntervalHasPassedAndDropsTheSurplus) {
  struct Case {
    const char* every;
    int hitsIn16Frames;
  } cases[] = {{"0.5", 8}, {"0.625", 5}, {"0", 16}, {"-1", 16}};  // 0.625 takes three frames of 0.25 each time
  for (auto& c : cases) {
    Level l(tower("DamageTower", std::string(R"(, "ActivateEveryX": )") + c.every) + "," + enemy("E", 3, 0));
    l.frames(16, dt);
    EXPECT_EQ(l.hp("E"), 1000 - 10.0f * c.hitsIn16Frames) << c.every;
  }
}

TEST(DamageTower, HurtsEveryEnemyInRangeAndStrikesSFXFrequencyLater) {
  Level l(tower("DamageTower", R"(, "ActivateEveryX": 4)") + "," + enemy("A", 3, 0) + "," +
          enemy("B", 0, -4) + "," + enemy("Far", 7, 0) + "," + enemy("Friend", 2, 2, "Default"));
  auto& t = l.get<DamageTower>("Tower");
  l.frames(15, dt);
  EXPECT_EQ(l.hp("A"), 1000);
  l.frame(dt);  // t = 4: the activation
  EXPECT_EQ(l.hp("A"), 990);
  EXPECT_EQ(l.hp("B"), 990);
  EXPECT_EQ(l.hp("Far"), 1000);
  EXPECT_EQ(l.hp("Friend"), 1000);  // not on the enemy layers
  auto shown = l.takeShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "-10");
  EXPECT_EQ(shown[0].at, Vec3(3, 0, 0));
  EXPECT_EQ(shown[1].at, Vec3(0, 0, -4));
  EXPECT_EQ(shown[0].color, Color::white());
  EXPECT_TRUE(t.playMelleTowerSFX);
  l.frames(15, dt);  // up to t = 7.75
  using Plays = std::vector<std::pair<std::string, double>>;
  EXPECT_EQ(l.sounds,
            (Plays{{"TowerMeleeAttack", 5.25}}));  // 1.5 s of frame time, the activation's frame counted
  EXPECT_FALSE(t.playMelleTowerSFX);
  EXPECT_EQ(t.timer, 0);
}

TEST(DamageTower, MissFreezesAPartlyRunStrikeTimer) {
  Level l(tower("DamageTower", R"(, "ActivateEveryX": 1)") + "," + enemy("A", 3, 0));
  auto& t = l.get<DamageTower>("Tower");
  l.frames(4, dt);  // hit at t = 1: the timer starts
  l.object("A").transform().setPosition(Vec3(30, 0, 0));
  l.frames(4, dt);  // miss at t = 2, before the timer would have counted that frame
  EXPECT_FALSE(t.playMelleTowerSFX);
  EXPECT_EQ(t.timer, 1.0f);
  l.frames(8, dt);
  EXPECT_EQ(t.timer, 1.0f);
  EXPECT_TRUE(l.sounds.empty());
  l.object("A").transform().setPosition(Vec3(3, 0, 0));
  l.frames(4, dt);  // hit at t = 5: the timer resumes from 1
  EXPECT_TRUE(l.sounds.empty());
  l.frames(4, dt);
  using Plays = std::vector<std::pair<std::string, double>>;
  EXPECT_EQ(l.sounds, (Plays{{"TowerMeleeAttack", 5.25}}));
}

TEST(DamageTower, AnEntryStrikesAtOnceOnlyWithAnEnemyInRange) {
  Level l(tower("DamageTower", R"(, "ActivateEveryX": 100)") + "," + enemy("A", 3, 0));
  l.frame(dt);
  l.poke();
  ASSERT_EQ(l.sounds.size(), 1u);
  EXPECT_EQ(l.sounds[0].first, "TowerMeleeAttack");
  EXPECT_EQ(l.sounds[0].second, 0.5);  // the frame of the entry
  EXPECT_EQ(l.hp("A"), 1000);          // an entry hurts nobody
  l.object("A").transform().setPosition(Vec3(30, 0, 0));
  l.poke();
  EXPECT_EQ(l.sounds.size(), 1u);
}

TEST(TowersDefault, PowerUpRaisesTheDamageFromTheEndOfTheFrameAndShowsTheEffect) {
  struct Case {
    const char* kind;
    bool showsFx;
  } cases[] = {{"DamageTower", true},
               {"PlagueTower", true},
               {"RangeTower", true},
               {"NecroticTower", false},
               {"SlowTower", false}};
  for (auto& c : cases) {
    Level l(tower(c.kind, std::string(R"(, "ActivateEveryX": 100)") +
                              (c.showsFx ? R"(, "powerUpFx": "Tower/Fx")" : "")));
    auto& t = l.get<TowersDefault>("Tower");
    GameObject& fx = l.at("Tower/Fx");
    l.frame(dt);
    t.TowerDamage = 50;  // after the first frame: not a new base
    l.frame(dt);
    EXPECT_EQ(t.TowerDamage, 10) << c.kind;
    t.powerdUp = true;
    l.frame(dt);
    EXPECT_EQ(t.TowerDamage, 15) << c.kind;
    EXPECT_EQ(fx.activeSelf(), c.showsFx) << c.kind;
    t.powerdUp = false;
    l.frame(dt);
    EXPECT_EQ(t.TowerDamage, 10) << c.kind;
    EXPECT_FALSE(fx.activeSelf()) << c.kind;
  }
}

TEST(DamageTower, AnActivationUsesTheDamageOfThePreviousFramesEnd) {
  Level l(tower("DamageTower", R"(, "ActivateEveryX": 0.5)") + "," + enemy("A", 3, 0));
  auto& t = l.get<DamageTower>("Tower");
  l.frame(dt);
  t.powerdUp = true;  // seen in the activation frame: the hit still carries the base damage
  l.frame(dt);
  EXPECT_EQ(l.hp("A"), 990);
  l.frames(2, dt);
  EXPECT_EQ(l.hp("A"), 975);
  EXPECT_EQ(l.takeTexts(), (std::vector<std::string>{"-10", "-15"}));
}

TEST(SlowTower, EntriesSlowEveryEnemyInRangeAndARenewalRestartsWithoutCompounding) {
  Level l(tower("SlowTower", R"(, "ActivateEveryX": 0, "slowTowerAmount": 2, "slowTowerDuration": 3)") + "," +
          enemy("A", 3, 0) + "," + enemy("Far", 8, 0));
  auto& a = l.get<EnemyMove>("A");
  auto& far = l.get<EnemyMove>("Far");
  l.frames(4, dt);
  EXPECT_FALSE(a._slowDebuff);  // standing in range is not enough
  l.poke();
  EXPECT_TRUE(a._slowDebuff);
  EXPECT_EQ(a.GetEnemyMoveSpeed(), 2);
  EXPECT_FALSE(far._slowDebuff);
  EXPECT_EQ(l.hp("A"), 1000);  // activating every frame, and yet no damage
  l.frames(6, dt);             // 2 s into the slow
  l.poke();
  EXPECT_EQ(a.GetEnemyMoveSpeed(), 2);  // not 1
  EXPECT_LE(a._slowDurationTimer, 0.5f);
  l.frames(10, dt);  // 3 s after the renewal the slow still holds...
  EXPECT_TRUE(a._slowDebuff);
  l.frames(3, dt);  // ...and ends once the time first exceeds 3
  EXPECT_FALSE(a._slowDebuff);
  EXPECT_EQ(a.GetEnemyMoveSpeed(), 4);
}

TEST(PlagueTower, AnEntryPlaguesWithTheDamageAtInfectionAndKeepsTheTickPhase) {
  Level l(tower("PlagueTower", R"(, "ActivateEveryX": 0, "tickRate": 1, "duration": 3)") + "," +
          enemy("A", 3, 0) + "," + enemy("B", -3, 0));
  auto& t = l.get<PlagueTower>("Tower");
  auto& a = l.health("A");
  l.frame(dt);
  t.powerdUp = true;
  l.frame(dt);
  a.plagueTickTimer = 0.5f;
  a.plagueDurationTimer = 2;
  Collider& probe = *l.object("Probe").getComponent<Collider>();
  l.get<PlagueTower>("Tower").reportTriggerEnter(probe);
  EXPECT_TRUE(a.plagueDebuff);
  EXPECT_EQ(a.plagueTickDamage, 15);  // bonus included
  EXPECT_EQ(a.plagueTickRate, 1);
  EXPECT_EQ(a.plagueDebuffDuration, 3);
  EXPECT_EQ(a.plagueDurationTimer, 0);
  EXPECT_EQ(a.plagueTickTimer, 0.5f);
  EXPECT_TRUE(l.health("B").plagueDebuff);
  EXPECT_EQ(a._currentHealth, 1000);  // the number is the tick to come; nothing is dealt now
  auto shown = l.takeShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "-15");
  EXPECT_EQ(shown[0].at, Vec3(3, 0, 0));
  EXPECT_EQ(shown[1].at, Vec3(-3, 0, 0));

  // A tower left alone does not renew the plague, and the plague deals its tick damage.
  t.powerdUp = false;
  l.frames(14, dt);
  EXPECT_FALSE(a.plagueDebuff);
  EXPECT_EQ(a._currentHealth, 1000 - 3 * 15);  // ticks 0.75, 2 and 3.25 s after infection
}

TEST(PlagueTower, PlaguesThroughPhysicsEntries) {
  Level l(tower("PlagueTower", R"(, "ActivateEveryX": 0, "tickRate": 1, "duration": 3)") + "," +
          enemy("A", 3, 0));
  l.frames(4, dt);
  EXPECT_FALSE(l.health("A").plagueDebuff);
  l.poke();
  EXPECT_TRUE(l.health("A").plagueDebuff);
}

// A tower searches once for many entries in a row, but never gives a list that a change among the
// enemies has made stale: put away, brought out, moved (and synced).
TEST(TowersDefault, EntriesInARowSeeEveryChangeAmongTheEnemiesInBetween) {
  Level l(tower("PlagueTower", R"(, "ActivateEveryX": 100, "tickRate": 1, "duration": 3)") + "," +
          enemy("A", 3, 0) + "," + enemy("B", -3, 0) + "," + enemy("C", 0, 3));
  l.object("C").setActive(false);
  l.frame(dt);  // the pool fills
  Collider& probe = *l.object("Probe").getComponent<Collider>();
  auto entry = [&] {
    l.get<PlagueTower>("Tower").reportTriggerEnter(probe);
    std::vector<Vec3> at;
    for (auto& s : l.takeShown()) at.push_back(s.at);
    return at;
  };
  using At = std::vector<Vec3>;
  const Vec3 a{3, 0, 0}, b{-3, 0, 0}, c{0, 0, 3};
  EXPECT_EQ(entry(), (At{a, b}));
  EXPECT_EQ(entry(), (At{a, b})) << "nothing changed";
  l.object("B").setActive(false);
  EXPECT_EQ(entry(), (At{a})) << "put away";
  l.object("C").setActive(true);
  EXPECT_EQ(entry(), (At{a, c})) << "brought out";
  l.object("A").transform().setPosition({20, 0, 0});
  l.world->system<Physics>().syncTransforms();
  EXPECT_EQ(entry(), (At{c})) << "moved away";
}

TEST(NecroticTower, HealsOncePerEnemyHitWhileTheHeroIsStrictlyBelowMaximum) {
  struct Case {
    float before;
    float after;
    int heals;
  } cases[] = {{99, 104, 1}, {100, 100, 0}, {80, 95, 3}};
  for (auto& c : cases) {
    Level l(tower("NecroticTower", R"(, "ActivateEveryX": 1, "percentOfDamageToHeal": 0.5,
              "PlayerCurrentHealth": "HeroHealth", "PlayerMaxHealth": "HeroMax", "IncreasePlayerHealthEvent": "HeroHealed")") +
            "," + enemy("A", 3, 0) + "," + enemy("B", 0, 3) + "," + enemy("C", -3, 0));
    auto& health = l.asset<FloatVariable>("HeroHealth");
    health.RuntimeValue = c.before;
    l.frames(4, dt);
    EXPECT_EQ(health.RuntimeValue, c.after) << c.before;
    EXPECT_EQ(l.asset<GameEvent>("HeroHealed").timesRaised(), c.heals) << c.before;
    EXPECT_EQ(l.hp("C"), 990) << c.before;
    auto shown = l.takeShown();
    ASSERT_EQ(shown.size(), 3u + c.heals) << c.before;
    int heals = 0;
    for (auto& s : shown)
      if (s.text == "+5") {
        ++heals;
        EXPECT_EQ(s.at, Vec3(0, 0, -40));
        EXPECT_EQ(s.color, Color::green());
      }
    EXPECT_EQ(heals, c.heals);
    if (c.heals == 1) {  // the heal follows the hit that earned it
      EXPECT_EQ(shown[0].text, "-10");
      EXPECT_EQ(shown[1].text, "+5");
    }
  }
}

TEST(NecroticTower, NoEnemyNoHeal) {
  Level l(tower("NecroticTower", R"(, "ActivateEveryX": 1, "percentOfDamageToHeal": 0.5,
            "PlayerCurrentHealth": "HeroHealth", "PlayerMaxHealth": "HeroMax", "IncreasePlayerHealthEvent": "HeroHealed")"));
  l.asset<FloatVariable>("HeroHealth").RuntimeValue = 50;
  l.frames(8, dt);
  EXPECT_EQ(l.asset<FloatVariable>("HeroHealth").RuntimeValue, 50);
  EXPECT_EQ(l.asset<GameEvent>("HeroHealed").timesRaised(), 0);
  EXPECT_TRUE(l.takeShown().empty());
}

// A ranged tower: the head "Tower/Head" turns, its child "Tower/Head/Gun" shoots from
// "Tower/Head/Gun/Muzzle".
std::string rangeTower(const std::string& extra = "") {
  return tower(
      "RangeTower",
      R"(, "ActivateEveryX": 1, "objectToLookAtAimAtEnemy": "Tower/Head", "powerUpFx": "Tower/Fx")" + extra,
      R"(, {"name": "Head", "position": [0, 1, 0], "children": [{"name": "Gun", "components": [
                   {"type": "RangeTowerShoot", "TimeBetweenShots": 0.5, "shootPoint": "Tower/Head/Gun/Muzzle"}],
                   "children": [{"name": "Muzzle", "position": [0, 0, 1]}]}]})");
}

TEST(RangeTower, AimsAtTheNearestEnemyAndKeepsTheFirstOnATie) {
  Level l(rangeTower() + "," + enemy("Far", 4, 0) + "," + enemy("TieFirst", 0, 3) + "," +
          enemy("TieSecond", -3, 0));
  auto& t = l.get<RangeTower>("Tower");
  l.frames(3, dt);
  EXPECT_FALSE(t.targetFound);
  l.frame(dt);
  EXPECT_TRUE(t.targetFound);
  Vec3 f = l.at("Tower/Head").transform().forward();
  Vec3 want = (Vec3(0, 0, 3) - Vec3(0, 1, 0)).normalized();
  EXPECT_NEAR(f.x, want.x, 1e-5f);
  EXPECT_NEAR(f.y, want.y, 1e-5f);
  EXPECT_NEAR(f.z, want.z, 1e-5f);
  EXPECT_GT(l.at("Tower/Head").transform().up().y, 0);  // world up kept as up
}

TEST(RangeTower, HoldsTheTargetBetweenActivationsAndShootsWithTheCounterFallingMeanwhile) {
  Level l(rangeTower() + "," + enemy("A", 3, 0));
  auto& t = l.get<RangeTower>("Tower");
  auto& gun = l.get<RangeTowerShoot>("Tower/Head/Gun");
  EXPECT_EQ(gun.rangeTower, &t);
  l.frames(3, dt);
  EXPECT_LT(gun._shotCounter, 0);  // no target yet, still falling
  EXPECT_TRUE(l.sounds.empty());
  l.frame(dt);  // t = 1: target found, the first shot leaves at once
  ASSERT_NE(gun.projectile, nullptr);
  EXPECT_EQ(gun.projectile->tag(), "RangeTowerProjectile");
  EXPECT_EQ(gun.projectile->transform().position(), l.at("Tower/Head/Gun/Muzzle").transform().position());
  EXPECT_EQ(gun.projectile->getComponent<RangeTowerProjectile>()->_damage, 10);
  EXPECT_EQ(gun._shotCounter, 0.5f);
  ASSERT_EQ(l.sounds.size(), 1u);
  EXPECT_EQ(l.sounds[0].first, "TowerRangeAttack");

  // The target goes; the tower keeps shooting until its next activation.
  l.object("A").transform().setPosition(Vec3(30, 0, 0));
  l.frames(3, dt);  // shots at 1.5 (counter hit 0), none at 1.25 or 1.75
  EXPECT_TRUE(t.targetFound);
  EXPECT_EQ(l.sounds.size(), 2u);
  l.frame(dt);  // t = 2: nothing found
  EXPECT_FALSE(t.targetFound);
  l.frames(8, dt);
  EXPECT_EQ(l.sounds.size(), 2u);
}

TEST(RangeTower, APoweredUpShotTakesTheLargeProjectileWithTheRaisedDamage) {
  Level l(rangeTower() + "," + enemy("A", 3, 0));
  auto& t = l.get<RangeTower>("Tower");
  auto& gun = l.get<RangeTowerShoot>("Tower/Head/Gun");
  l.frames(4, dt);
  t.powerdUp = true;
  l.frames(2, dt);
  ASSERT_NE(gun.projectile, nullptr);
  EXPECT_EQ(gun.projectile->tag(), "RangeTowerProjectileLarge");
  EXPECT_EQ(gun.projectile->getComponent<RangeTowerProjectile>()->_damage, 15);
  EXPECT_TRUE(l.at("Tower/Fx").activeSelf());
}

// A projectile fired along +z from the origin; at 8 units per second and frames of 1/8 s it moves
// one unit a frame, so that it overlaps whatever stands on its way.
GameObject& fire(const std::string& key = "RangeTowerProjectile", float damage = 12.5f) {
  GameObject* p = ObjectPooler::Request(key);
  p->transform().setPositionAndRotation(Vec3(0, 0, 0), Quat::identity());
  p->getComponent<RangeTowerProjectile>()->_damage = damage;
  p->setActive(true);
  return *p;
}
const float flight = 0.125f;

TEST(RangeTowerProjectile, FliesThroughNonEnemiesAndHurtsTheFirstEnemy) {
  Level l(
      R"({"name": "Hero2", "layer": "Player", "position": [0, 0, 3], "components": [{"type": "SphereCollider", "radius": 0.5}]},
           {"name": "Block", "layer": "Tower", "position": [0, 0, 6], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},)" +
      enemy("A", 0, 9) + "," + enemy("B", 0, 11));
  l.frame(flight);
  GameObject& p = fire();
  l.frames(7, flight);  // has overlapped the hero at 3 and the block at 6
  EXPECT_TRUE(p.activeSelf());
  EXPECT_NEAR(p.transform().position().z, 7, 1e-4f);
  l.frames(3, flight);
  EXPECT_FALSE(p.activeSelf());
  EXPECT_EQ(l.hp("A"), 987.5f);
  EXPECT_EQ(l.hp("B"), 1000);
  auto shown = l.takeShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "-12.5");
  EXPECT_EQ(shown[0].at, Vec3(0, 0, 9));
  EXPECT_EQ(shown[0].color, Color::white());
}

TEST(RangeTowerProjectile, WallsAndLifetimePutItAwayWithAFreshLifetimeEachFlight) {
  Level l(
      R"({"name": "Wall", "tag": "Wall", "position": [0, 0, 3], "components": [{"type": "BoxCollider", "size": [4, 4, 0.5]}]})");
  l.frame(flight);
  GameObject& p = fire();  // at t = 0.125, its lifetime would end at 2.125
  l.frames(4, flight);
  EXPECT_FALSE(p.activeSelf());  // the wall at z = 3 stopped it
  EXPECT_FALSE(p.getComponent<RangeTowerProjectile>()->isInvoking());

  l.object("Wall").setActive(false);
  l.frame(flight);
  EXPECT_EQ(&fire(), &p);  // the same pooled object again, at t = 0.75
  l.frames(11, flight);    // t = 2.125: the first flight's put-away does not come
  EXPECT_TRUE(p.activeSelf());
  l.frames(4, flight);  // 2.625
  EXPECT_TRUE(p.activeSelf());
  l.frame(flight);  // 2.75: two seconds after this launch
  EXPECT_FALSE(p.activeSelf());
}

}  // namespace
