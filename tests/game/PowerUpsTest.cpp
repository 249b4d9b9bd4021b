#include <gtest/gtest.h>

#include <set>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "game/core/FloatVariable.h"
#include "game/upgrades/CarriedBoost.h"
#include "game/upgrades/PowerUpManager.h"
#include "game/upgrades/PowerupRotate.h"
#include "game/upgrades/PowerupSlotManager.h"
#include "game/upgrades/Shrine.h"

using namespace sw;
using namespace sw::test;

namespace {

// Two shrines far apart, each with a glow as the first child of its spawn point; a hero with two
// colliders and a holder of two slots (on a turning ring) as his hold point; three power-ups, the
// speed one doubling MoveSpeed while it sits in a slot.
const std::map<std::string, std::string> kFiles = {
    {"project.json", R"({"tags": ["Player", "Shrine"]})"},
    {"assets/level.json", R"({"assets": [{"name": "MoveSpeed", "kind": "FloatVariable", "Value": 4}]})"},
    {"templates/Speed.json", R"({"name": "Speed", "components": [
      {"type": "Powerup", "speedPowerupValueMultiplier": 2},
      {"type": "CarriedBoost", "stat": "MoveSpeed", "multiplier": 2}]})"},
    {"templates/Damage.json", R"({"name": "Damage", "components": [{"type": "Powerup"}]})"},
    {"templates/Range.json", R"({"name": "Range", "components": [{"type": "Powerup"}]})"},
    {"templates/Shrine.json", R"({"name": "Shrine", "tag": "Shrine", "components": [
      {"type": "SphereCollider", "isTrigger": true, "radius": 1},
      {"type": "Shrine", "spawnPoint": "SpawnPoint", "playerHoldPowerupPoint": null}],
      "children": [{"name": "SpawnPoint", "position": [0, 2, 0], "children": [{"name": "Glow"}]}]})"},
    {"scenes/Level.json", R"({"objects": [
      {"name": "Manager", "components": [{"type": "PowerUpManager", "powerUps": ["Speed", "Damage", "Range"]}]},
      {"template": "Shrine", "name": "ShrineA", "position": [20, 0, 0],
       "components": [{"type": "Shrine", "playerHoldPowerupPoint": "Hero/Holder"}]},
      {"template": "Shrine", "name": "ShrineB", "position": [-20, 0, 0],
       "components": [{"type": "Shrine", "playerHoldPowerupPoint": "Hero/Holder"}]},
      {"name": "Hero", "tag": "Player", "components": [
        {"type": "KinematicBody"}, {"type": "SphereCollider", "radius": 0.5},
        {"type": "SphereCollider", "radius": 0.5, "center": [0, 0.5, 0]}],
       "children": [{"name": "Holder", "position": [0, 1, 0],
         "components": [{"type": "PowerupSlotManager", "slots": [{"slot": "Hero/Holder/Ring/Slot0"}, {"slot": "Hero/Holder/Ring/Slot1"}]}],
         "children": [{"name": "Ring", "components": [{"type": "PowerupRotate", "speed": 90}],
           "children": [{"name": "Slot0", "position": [1, 0, 0]}, {"name": "Slot1", "position": [-1, 0, 0]}]}]}]}
    ]})"},
};

struct Level : GameWorld {
  Level() : GameWorld(kFiles) {
    if (!world->loadSceneNow("Level")) throw LoadError("level did not load");
    step();
  }
  void step() { world->step(0.02f); }
  PowerUpManager& manager() { return *object("Manager").getComponent<PowerUpManager>(); }
  Shrine& shrine(const char* name) { return *object(name).getComponent<Shrine>(); }
  PowerupSlotManager& holder() { return *object("Holder").getComponent<PowerupSlotManager>(); }
  // The hero walks into the shrine and back out of every trigger.
  void collect(const char* shrineName) {
    object("Hero").transform().setPosition(object(shrineName).transform().position());
    step();
    object("Hero").transform().setPosition({0, 0, 0});
    step();
  }
  // The shrine holding a power-up, or null.
  Shrine* holding() {
    for (const char* n : {"ShrineA", "ShrineB"})
      if (shrine(n).objSpawned) return &shrine(n);
    return nullptr;
  }
};

TEST(PowerUps, EachCallPicksAnActiveShrineEvenlyAndATemplateFromThoseLeft) {
  Level l;
  const ObjectTemplate* speed = l.content->findTemplate("Speed");
  int a = 0;
  const int calls = 2000;
  for (int i = 0; i < calls; ++i) {
    l.manager().powerUps = {speed};
    l.manager().SpawnPowerUpObj();
    Shrine* s = l.holding();
    ASSERT_NE(s, nullptr);
    if (s == &l.shrine("ShrineA")) ++a;
    l.world->destroy(*s->waiting());
    s->objSpawned = false;
    s->canObjSpawn = true;
    l.step();
  }
  EXPECT_NEAR(a, calls / 2, 4 * 22);  // four standard deviations
  EXPECT_EQ(l.manager().listOfActiveShrines.size(), 2u);

  // An inactive shrine is never chosen; with none active nothing is drawn or dropped.
  l.object("ShrineB").setActive(false);
  l.manager().powerUps = {speed, speed, speed};
  l.manager().SpawnPowerUpObj();
  EXPECT_TRUE(l.shrine("ShrineA").objSpawned);
  l.object("ShrineA").setActive(false);
  l.manager().SpawnPowerUpObj();
  EXPECT_EQ(l.manager().powerUps.size(), 2u);
}

TEST(PowerUps, OneShrineHandsOutEveryTemplateOncePerCallAndABusyShrineLosesTheDraw) {
  Level l;
  l.object("ShrineB").setActive(false);
  std::set<std::string> handedOut;
  for (int i = 0; i < 3; ++i) {
    l.manager().SpawnPowerUpObj();
    EXPECT_EQ(l.manager().powerUps.size(), static_cast<size_t>(2 - i));
    ASSERT_NE(l.shrine("ShrineA").waiting(), nullptr);
    handedOut.insert(l.shrine("ShrineA").waiting()->name());
    l.collect("ShrineA");
  }
  EXPECT_EQ(handedOut, (std::set<std::string>{"Speed", "Damage", "Range"}));

  // Not collected before the next call: the drawn template is gone and nothing new shows up.
  Level busy;
  busy.object("ShrineB").setActive(false);
  busy.manager().SpawnPowerUpObj();
  GameObject* first = busy.shrine("ShrineA").waiting();
  busy.manager().SpawnPowerUpObj();
  EXPECT_EQ(busy.manager().powerUps.size(), 1u);
  EXPECT_EQ(busy.shrine("ShrineA").waiting(), first);
  EXPECT_EQ(busy.object("ShrineA").transform().find("SpawnPoint")->childCount(), 2);  // the glow and one
}

TEST(PowerUps, TheHeroTakesTheShrinesOwnPowerUpOnceThoughTwoOfHisCollidersEnter) {
  Level l;
  l.object("ShrineB").setActive(false);
  l.manager().powerUps = {l.content->findTemplate("Speed")};
  l.manager().SpawnPowerUpObj();
  Shrine& s = l.shrine("ShrineA");
  GameObject* p = s.waiting();
  ASSERT_NE(p, nullptr);
  Transform& spawn = *l.object("ShrineA").transform().find("SpawnPoint");
  EXPECT_EQ(p->transform().parent(), &spawn);
  EXPECT_EQ(p->transform().position(), spawn.position());
  EXPECT_EQ(spawn.child(0)->gameObject().name(), "Glow");  // the power-up is not the first child
  EXPECT_FALSE(s.canObjSpawn);

  l.collect("ShrineA");
  EXPECT_TRUE(s.canObjSpawn);
  EXPECT_FALSE(s.objSpawned);
  EXPECT_EQ(spawn.child(0)->gameObject().name(), "Glow");  // left where it was
  // Carried, and put in the holder's first slot by its boost.
  EXPECT_EQ(p->transform().parent(), &l.object("Slot0").transform());
  EXPECT_EQ(l.holder().powerupCount, 1);
  EXPECT_EQ(l.object("Holder").transform().childCount(), 1);  // only the ring: nothing else came
}

TEST(PowerUps, AHolderFillsItsSlotsInOrderAndThenRefuses) {
  Level l;
  PowerupSlotManager& h = l.holder();
  Transform& ring = l.object("Ring").transform();
  Quat still = ring.rotation();
  l.step();
  EXPECT_EQ(Quat::angle(ring.rotation(), still), 0.0f);  // it waits for the first power-up

  GameObject& x = l.world->createObject("x");
  GameObject& y = l.world->createObject("y");
  GameObject& z = l.world->createObject("z");
  z.transform().setPosition({5, 0, 5});
  h.AddPowerupToSlot(&x.transform());
  EXPECT_EQ(x.transform().parent(), &l.object("Slot0").transform());
  EXPECT_EQ(x.transform().position(), l.object("Slot0").transform().position());
  EXPECT_FALSE(h.slotsFull);
  h.AddPowerupToSlot(&y.transform());
  EXPECT_EQ(y.transform().parent(), &l.object("Slot1").transform());
  EXPECT_TRUE(h.slotsFull);
  EXPECT_EQ(h.powerupCount, 2);
  h.AddPowerupToSlot(&z.transform());
  EXPECT_EQ(z.transform().parent(), nullptr);
  EXPECT_EQ(z.transform().position(), Vec3(5, 0, 5));
  EXPECT_EQ(h.powerupCount, 2);

  // Now it turns about the world's up axis at its speed, and not while paused.
  l.world->step(0.25f);
  EXPECT_NEAR(Quat::angle(ring.rotation(), still), 22.5f, 0.1f);
  EXPECT_NEAR(Quat::angle(ring.rotation(), Quat::angleAxis(22.5f, Vec3::up()) * still), 0.0f, 0.1f);
  l.world->setTimeScale(0);
  Quat paused = ring.rotation();
  l.world->step(0.25f);
  EXPECT_EQ(Quat::angle(ring.rotation(), paused), 0.0f);

  // A holder without slots is full at its first call.
  PowerupSlotManager& none = l.world->createObject("none").addComponent<PowerupSlotManager>();
  none.AddPowerupToSlot(&z.transform());
  EXPECT_TRUE(none.slotsFull);
  EXPECT_TRUE(none.powerupAdded);
  EXPECT_EQ(z.transform().parent(), nullptr);
}

TEST(PowerUps, ACarriedBoostHoldsWhileInASlotAndGivesBackWhatItAdded) {
  Level l;
  auto& speed = l.asset<FloatVariable>("MoveSpeed");
  l.object("ShrineB").setActive(false);
  l.manager().powerUps = {l.content->findTemplate("Speed")};
  l.manager().SpawnPowerUpObj();
  GameObject* p = l.shrine("ShrineA").waiting();
  l.step();
  EXPECT_EQ(speed.RuntimeValue, 4);  // waiting at the shrine does nothing
  l.collect("ShrineA");
  EXPECT_EQ(speed.RuntimeValue, 8);
  EXPECT_TRUE(p->getComponent<CarriedBoost>()->applied());

  speed.RuntimeValue += 1;  // someone else's boost on top
  p->transform().setParent(nullptr);  // out of the slot
  l.step();
  EXPECT_EQ(speed.RuntimeValue, 5);
  // Back in a slot (the holder took a slot for it once: it asks no more) and then gone.
  p->transform().setParent(&l.object("Slot0").transform());
  l.step();
  EXPECT_EQ(speed.RuntimeValue, 10);
  l.world->destroy(*p);
  l.step();
  EXPECT_EQ(speed.RuntimeValue, 5);
}

}  // namespace
