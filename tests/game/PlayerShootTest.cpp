#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/scene/Clock.h"
#include "engine/ui/TextLabel.h"
#include "game/core/BoolVariable.h"
#include "game/core/FloatVariable.h"
#include "game/enemies/EnemyHealthManager.h"
#include "game/level/ObjectPooler.h"
#include "game/player/PlayerProjectileController.h"
#include "game/player/PlayerShootController.h"

using namespace sw;
using namespace sw::test;

namespace {

const std::map<std::string, std::string> kFiles = {
    {"project.json", R"({"layers": {"9": "Player", "10": "Enemy", "11": "Tower", "12": "Projectile"},
                         "tags": ["Player", "PlayerBullet", "Wall"]})"},
    {"assets/gun.json", R"({"assets": [
      {"name": "Shooting", "kind": "BoolVariable"},
      {"name": "FireRate", "kind": "FloatVariable", "Value": 0.5},
      {"name": "BulletLife", "kind": "FloatVariable", "Value": 2},
      {"name": "BulletDamage", "kind": "FloatVariable", "Value": 10},
      {"name": "BulletSpeed", "kind": "FloatVariable", "Value": 8},
      {"name": "CritChance", "kind": "FloatVariable", "Value": 0.25},
      {"name": "CritDamage", "kind": "FloatVariable", "Value": 2}
    ]})"},
    {"templates/PlayerBullet.json", R"({"name": "PlayerBullet", "tag": "PlayerBullet", "layer": "Projectile",
      "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.25},
        {"type": "KinematicBody", "continuous": true},
        {"type": "PlayerProjectileController", "_bulletLife": "BulletLife", "_bulletDamage": "BulletDamage",
         "_bulletSpeed": "BulletSpeed", "_critChance": "CritChance", "_critDamage": "CritDamage",
         "floatingDmg": "BulletNumber", "_critDamageColor": [1, 0.5, 0, 1], "_normDmgColor": [1, 1, 1, 1]}]})"},
    {"templates/BulletNumber.json", R"({"name": "BulletNumber",
      "children": [{"name": "Text", "components": [{"type": "TextLabel", "worldSpace": true}]}]})"},
    {"templates/Enemy.json", R"({"name": "Enemy", "layer": "Enemy",
      "components": [{"type": "BoxCollider"}, {"type": "EnemyHealthManager", "MyMaxHealth": 10000}]})"},
    {"templates/Block.json", R"({"name": "Block", "components": [{"type": "BoxCollider"}]})"},
    {"scenes/Range.json", R"({"objects": [
      {"name": "Pool", "components": [{"type": "ObjectPooler",
        "_itemsToPool": [{"_amountToPool": 2, "_objectToPool": "PlayerBullet"}]}]},
      {"name": "Hero", "tag": "Player", "layer": "Player", "position": [0, 0, 0],
       "components": [{"type": "PlayerShootController", "_firePoint": "Hero/FirePoint", "_shooting": "Shooting",
                       "_playerFireRate": "FireRate"}],
       "children": [{"name": "FirePoint", "position": [0, 1, 0.5], "rotation": [0, 90, 0]}]}
    ]})"},
};

const Vec3 kRight{1, 0, 0};

struct PlayerShootTest : ::testing::Test {
  GameWorld g{kFiles, 7};
  BoolVariable* shooting = nullptr;

  void SetUp() override {
    ASSERT_TRUE(g.world->loadSceneNow("Range"));
    shooting = &g.asset<BoolVariable>("Shooting");
    shooting->SetValue(false);
    g.world->step(0.125f);  // the pool fills before its first frame
  }
  float& value(const char* asset) { return g.asset<FloatVariable>(asset).RuntimeValue; }
  std::vector<GameObject*> bullets() {
    std::vector<GameObject*> out;
    for (auto& r : ObjectPooler::SharedInstance->pooledObjects()) out.push_back(r.get());
    return out;
  }
  int flying() {
    int n = 0;
    for (auto* b : bullets()) n += b->activeSelf();
    return n;
  }
  // Fires a bullet by hand, as the gun does: from the pool, placed, then activated.
  GameObject& fire(Vec3 at, Quat rotation = Quat::euler(0, 90, 0)) {
    GameObject* b = ObjectPooler::Request("PlayerBullet");
    b->transform().setPositionAndRotation(at, rotation);
    b->setActive(true);
    return *b;
  }
  GameObject& place(const char* tpl, Vec3 at, const char* tag = nullptr, const char* layer = nullptr) {
    GameObject& o = g.world->instantiate(*g.content->findTemplate(tpl), at, Quat::identity());
    if (tag) o.setTag(tag);
    if (layer) o.setLayer(g.world->layers().layer(layer));
    return o;
  }
};

TEST_F(PlayerShootTest, FiresOneBulletPerIntervalWhileHeldAtMostOnePerFrame) {
  struct Case {
    float rate;
    int firstShotFrame;  // frames of 0.125 s after pressing
    int framesPerShot;
  } cases[] = {
      {0.5f, 4, 4}, {0.3f, 3, 3},  // 0.075 s left over each time is dropped, not carried
      {0.1f, 1, 1},                // shorter than a frame: still one a frame
      {0.0f, 1, 1}, {-1.0f, 1, 1},
  };
  value("BulletLife") = 100;
  for (auto& c : cases) {
    for (auto* b : bullets()) b->setActive(false);
    value("FireRate") = c.rate;
    g.world->step(0.125f);  // released: the counter holds a full interval
    shooting->SetValue(true);
    std::vector<int> shotsAt;
    int before = 0;
    for (int frame = 1; frame <= 12; ++frame) {
      g.world->step(0.125f);
      int now = flying();
      EXPECT_LE(now - before, 1) << c.rate;
      if (now > before) shotsAt.push_back(frame);
      before = now;
    }
    shooting->SetValue(false);
    ASSERT_FALSE(shotsAt.empty()) << c.rate;
    EXPECT_EQ(shotsAt.front(), c.firstShotFrame) << c.rate;
    for (size_t i = 1; i < shotsAt.size(); ++i)
      EXPECT_EQ(shotsAt[i] - shotsAt[i - 1], c.framesPerShot) << c.rate;
  }
}

TEST_F(PlayerShootTest, BulletLeavesFromTheFirePointAndAReleaseResetsTheInterval) {
  shooting->SetValue(true);
  g.steps(3, 0.125f);
  EXPECT_EQ(flying(), 0);
  g.world->step(0.125f);
  ASSERT_EQ(flying(), 1);
  GameObject* b = bullets()[0];
  EXPECT_EQ(b->transform().position(), Vec3(0, 1, 0.5f));  // placed this frame, not yet moved
  EXPECT_EQ(b->transform().forward(), kRight);

  g.steps(2, 0.125f);  // half an interval gone
  shooting->SetValue(false);
  g.world->step(0.125f);
  shooting->SetValue(true);
  g.steps(3, 0.125f);
  EXPECT_EQ(flying(), 1);  // a full interval again, not the half that was left
  g.world->step(0.125f);
  EXPECT_EQ(flying(), 2);

  // Paused: frame time is 0, so the interval does not run out.
  g.world->setTimeScale(0);
  g.steps(10, 0.125f);
  EXPECT_EQ(flying(), 2);
}

TEST_F(PlayerShootTest, HitsDealNormalOrCriticalDamageAndShowTheNumber) {
  GameObject& enemy = place("Enemy", {10, 1, 0});
  auto* health = enemy.getComponent<EnemyHealthManager>();
  g.world->step(0.125f);
  int crits = 0, normals = 0;
  for (int i = 0; i < 40; ++i) {
    Random next = g.world->random();  // the draw the hit is about to make
    bool crit = next.value() < 0.25f;
    float before = health->_currentHealth;
    GameObject& bullet = fire({9.5f, 1, 0});
    g.world->step(0.125f);
    EXPECT_FALSE(bullet.activeSelf());
    EXPECT_EQ(before - health->_currentHealth, crit ? 20.0f : 10.0f);
    GameObject* shown = g.world->findByName("BulletNumber");
    ASSERT_NE(shown, nullptr);
    auto* label = shown->transform().child(0)->gameObject().getComponent<TextLabel>();
    EXPECT_EQ(label->text, crit ? "-20" : "-10");
    EXPECT_EQ(label->color, crit ? Color(1, 0.5f, 0, 1) : Color(1, 1, 1, 1));
    EXPECT_EQ(shown->transform().position(), Vec3(10, 1, 0));
    g.world->destroy(*shown);
    g.world->step(0.125f);
    (crit ? crits : normals)++;
  }
  EXPECT_GE(crits, 4);  // about a quarter of forty
  EXPECT_LE(crits, 18);
  EXPECT_GT(normals, crits);

  // A chance of 0 never crits, above 1 always does.
  struct Case {
    float chance;
    float dealt;
  } cases[] = {{0, 10}, {1.5f, 20}};
  for (auto& c : cases) {
    value("CritChance") = c.chance;
    for (int i = 0; i < 5; ++i) {
      float before = health->_currentHealth;
      fire({9.5f, 1, 0});
      g.world->step(0.125f);
      EXPECT_EQ(before - health->_currentHealth, c.dealt) << c.chance;
    }
  }
}

TEST_F(PlayerShootTest, PassesThroughEverythingButEnemiesAndWalls) {
  value("BulletSpeed") = 8;  // one unit a frame of 0.125 s
  place("Block", {2, 1, 0}, nullptr, "Tower");
  place("Block", {4, 1, 0}, "Player", "Player");
  place("Block", {6, 1, 0}, "Wall");
  GameObject& behind = place("Enemy", {8, 1, 0});
  g.world->step(0.125f);
  GameObject& bullet = fire({0, 1, 0});
  float lastSeen = 0;
  for (int i = 0; i < 12 && bullet.activeSelf(); ++i) {
    lastSeen = bullet.transform().position().x;
    g.world->step(0.125f);
  }
  EXPECT_FALSE(bullet.activeSelf());
  EXPECT_NEAR(lastSeen, 6, 1e-4f);  // went through the tower and the hero, stopped at the wall
  EXPECT_EQ(behind.getComponent<EnemyHealthManager>()->_currentHealth, 10000);
  EXPECT_EQ(g.world->findByName("BulletNumber"), nullptr);
}

// At the longest frame the game allows a bullet flies over 7 units a frame, far more than a wall
// is thick: it still stops at the wall, and hurts the first enemy on its way and no other.
TEST_F(PlayerShootTest, StopsAtTheFirstWallOrEnemyOnItsWayAtTheLowestFrameRate) {
  value("BulletSpeed") = 22;
  value("CritChance") = 0;
  auto wall = [&](float z) { place("Block", {10, 1, z}, "Wall").transform().setLocalScale({0.2f, 2, 2}); };
  auto enemy = [&](float x, float z) -> EnemyHealthManager& {
    return *place("Enemy", {x, 1, z}).getComponent<EnemyHealthManager>();
  };
  wall(0);  // a wall alone
  wall(3);  // an enemy before the wall, made after it
  EnemyHealthManager& before = enemy(9, 3);
  EnemyHealthManager& behind = enemy(11, 6);  // an enemy behind the wall, made before it
  wall(6);
  g.world->step(Clock::kMaxDeltaTime);
  GameObject* shots[] = {&fire({0, 1, 0}), &fire({0, 1, 3}), &fire({0, 1, 6})};
  float farthest[3] = {0, 0, 0};
  for (int f = 0; f < 6; ++f) {
    g.world->step(Clock::kMaxDeltaTime);
    for (int i = 0; i < 3; ++i)
      if (shots[i]->activeSelf()) farthest[i] = std::max(farthest[i], shots[i]->transform().position().x);
  }
  const float frameFlight = 22 * Clock::kMaxDeltaTime;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(shots[i]->activeSelf()) << i;
    // Seen once where its frame's flight over the wall ended, then put away by the next step.
    EXPECT_LT(farthest[i], 10 + frameFlight) << i;
  }
  EXPECT_EQ(before._currentHealth, 10000 - 10);
  EXPECT_EQ(behind._currentHealth, 10000);
}

TEST_F(PlayerShootTest, LifetimeRunsInGameTimeAndEachFlightGetsAFreshOne) {
  // The pool made its bullets at time 0; their making must not leave a timer behind.
  g.steps(11, 0.125f);  // time 1.5
  GameObject& b = fire({0, 50, 0});
  g.steps(12, 0.125f);  // 1.5 s of flight, past the 2 s since the pool was filled
  EXPECT_TRUE(b.activeSelf());

  g.world->setTimeScale(0);
  g.steps(40, 0.125f);
  EXPECT_TRUE(b.activeSelf());
  g.world->setTimeScale(1);

  value("BulletLife") = 10;  // only for bullets fired from now on
  g.steps(3, 0.125f);
  EXPECT_TRUE(b.activeSelf());
  g.world->step(0.125f);
  EXPECT_FALSE(b.activeSelf());  // 2 s of game time after it was fired

  // Put away early by a wall, then reused: the first flight's short timer is gone.
  place("Block", {0, 0, 0}, "Wall");
  g.world->step(0.125f);
  value("BulletLife") = 1;
  GameObject& c = fire({0, 0, 0});
  g.world->step(0.125f);
  ASSERT_FALSE(c.activeSelf());
  value("BulletLife") = 10;
  GameObject& d = fire({0, 50, 0});
  ASSERT_EQ(&d, &c);  // the same pooled object
  g.steps(12, 0.125f);
  EXPECT_TRUE(d.activeSelf());
}

TEST_F(PlayerShootTest, SpeedIsReadEveryFrameAlongTheBulletsOwnForward) {
  GameObject& b = fire({0, 50, 0});
  g.world->step(0.125f);  // its first frame step comes a frame after it was fired
  Vec3 p0 = b.transform().position();
  g.world->step(0.125f);
  Vec3 p1 = b.transform().position();
  EXPECT_EQ(p1 - p0, Vec3(1, 0, 0));
  value("BulletSpeed") = 16;
  g.world->step(0.125f);
  EXPECT_EQ(b.transform().position() - p1, Vec3(2, 0, 0));
}

}  // namespace
