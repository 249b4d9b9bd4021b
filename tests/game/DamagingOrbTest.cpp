#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/ui/TextLabel.h"
#include "game/core/FloatVariable.h"
#include "game/enemies/EnemyHealthManager.h"
#include "game/upgrades/DamagingOrb.h"

using namespace sw;
using namespace sw::test;

namespace {

// An orb of reach 1 dealing 10 (20 on a critical hit) with numbers from its own template; an
// enemy with a body and a wider contact volume of its own, and a hero, both far away at first.
const std::map<std::string, std::string> kFiles = {
    {"project.json", R"({"tags": ["Player"], "layers": {"0": "Default", "10": "Enemy"}})"},
    {"assets/level.json", R"({"assets": [
      {"name": "CritChance", "kind": "FloatVariable", "Value": 0},
      {"name": "CritDamage", "kind": "FloatVariable", "Value": 2},
      {"name": "OrbDamage", "kind": "FloatVariable", "Value": 10}]})"},
    {"templates/OrbNumber.json", R"({"name": "OrbNumber",
      "children": [{"name": "Text", "components": [{"type": "TextLabel", "worldSpace": true}]}]})"},
    {"scenes/Level.json", R"({"objects": [
      {"name": "Orb", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1},
        {"type": "DamagingOrb", "_critChance": "CritChance", "_critDamage": "CritDamage", "_orbDamage": "OrbDamage",
         "_critDamageColor": "#FFC400", "_normDmgColor": "#FFFFFF", "floatingDmg": "OrbNumber"}]},
      {"name": "Enemy", "layer": "Enemy", "position": [50, 0, 0], "components": [
        {"type": "KinematicBody"}, {"type": "SphereCollider", "radius": 0.5},
        {"type": "SphereCollider", "isTrigger": true, "radius": 1.5},
        {"type": "EnemyHealthManager", "MyMaxHealth": 1000}]},
      {"name": "Hero", "tag": "Player", "position": [-50, 0, 0], "components": [
        {"type": "KinematicBody"}, {"type": "SphereCollider", "radius": 0.5}]}
    ]})"},
};

struct Level : GameWorld {
  Level() : GameWorld(kFiles) {
    if (!world->loadSceneNow("Level")) throw LoadError("level did not load");
    world->step(0.02f);
  }
  float health() { return object("Enemy").getComponent<EnemyHealthManager>()->_currentHealth; }
  void put(const char* name, float x) {
    object(name).transform().setPosition({x, 0, 0});
    world->step(0.02f);
  }
  // The numbers shown so far: their text and colour.
  std::vector<std::pair<std::string, Color>> numbers() {
    std::vector<std::pair<std::string, Color>> out;
    for (auto& o : world->objects())
      if (o->name() == "OrbNumber" && !o->destroyed()) {
        auto* label = o->transform().child(0)->gameObject().getComponent<TextLabel>();
        out.emplace_back(label->text, label->color);
      }
    return out;
  }
};

TEST(DamagingOrb, HitsAnEnemyOnceEachTimeItComesInHoweverManyOfItsCollidersDo) {
  Level l;
  // Its contact volume reaches the orb first, its body a few steps later: one hit.
  for (float x : {2.4f, 1.8f, 1.2f, 0.6f, 0.0f}) l.put("Enemy", x);
  EXPECT_EQ(l.health(), 990);
  for (int i = 0; i < 20; ++i) l.world->step(0.02f);  // staying is no new hit
  EXPECT_EQ(l.health(), 990);
  // Halfway out (the contact volume still touches) and back in: the same stay.
  l.put("Enemy", 2.0f);
  l.put("Enemy", 0.0f);
  EXPECT_EQ(l.health(), 990);
  // Out altogether and back: a second hit. The orb is not used up.
  l.put("Enemy", 50);
  l.put("Enemy", 0.0f);
  EXPECT_EQ(l.health(), 980);
  // Switched off inside, the enemy's contacts end without a leave; back on, it is hit again.
  l.object("Enemy").setActive(false);
  l.world->step(0.02f);
  l.world->step(0.02f);
  l.object("Enemy").setActive(true);
  l.world->step(0.02f);
  EXPECT_EQ(l.health(), 1000 - 10);  // a new life, and its first hit
  // The hero is not on the enemies' layer.
  l.put("Hero", 0.0f);
  EXPECT_EQ(l.numbers().size(), 3u);
}

TEST(DamagingOrb, WithoutACriticalChanceEveryHitIsNormalAndWithAFullOneCritical) {
  Level l;
  for (int i = 0; i < 30; ++i) {
    l.put("Enemy", 0.0f);
    l.put("Enemy", 50);
  }
  auto shown = l.numbers();
  ASSERT_EQ(shown.size(), 30u);
  for (auto& [text, color] : shown) {
    EXPECT_EQ(text, "-10");
    EXPECT_EQ(color, Color::white());
  }
  EXPECT_EQ(l.health(), 700);
  l.asset<FloatVariable>("CritChance").RuntimeValue = 1.5f;
  l.put("Enemy", 0.0f);
  EXPECT_EQ(l.health(), 680);
  EXPECT_EQ(l.numbers().back().first, "-20");
  EXPECT_EQ(l.numbers().back().second, l.object("Orb").getComponent<DamagingOrb>()->_critDamageColor);
  EXPECT_NE(l.numbers().back().second, Color::white());
}

}  // namespace
