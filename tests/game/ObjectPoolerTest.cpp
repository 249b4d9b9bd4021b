#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/level/ObjectPooler.h"

using namespace sw;
using namespace sw::test;

namespace {

std::map<std::string, std::string> poolFiles(const std::string& items) {
  return {
      {"project.json", R"({"tags": ["PlayerBullet", "Spark", "Drop", "Crate"]})"},
      {"templates/Bullet.json", R"({"name": "Bullet", "tag": "PlayerBullet", "position": [0, 2, 0]})"},
      {"templates/BigBullet.json", R"({"name": "BigBullet", "tag": "PlayerBullet", "scale": [2, 2, 2]})"},
      {"templates/Spark.json", R"({"name": "Spark", "tag": "Spark"})"},
      {"templates/Drop.json", R"({"name": "Drop", "tag": "Drop", "active": false})"},
      {"templates/Crate.json", R"({"name": "Crate", "tag": "Crate", "children": [{"name": "Lid"}, {"template": "Spark"}]})"},
      {"scenes/Pool.json",
       R"({"objects": [{"name": "Pool", "components": [{"type": "ObjectPooler", "_itemsToPool": )" + items +
           "}]}]}"},
  };
}

struct PoolWorld : GameWorld {
  explicit PoolWorld(const std::string& items) : GameWorld(poolFiles(items)) {
    world->loadSceneNow("Pool");
    world->step(0.1f);  // the fill runs before the first frame
  }
  ObjectPooler& pool() { return *ObjectPooler::SharedInstance; }
};

TEST(ObjectPooler, FillsThenHandsOutOldestFreeFirstAndGrows) {
  PoolWorld p(R"([{"_amountToPool": 3, "_objectToPool": "Bullet", "_shouldExpand": true}])");
  auto& pool = p.pool();
  ASSERT_EQ(pool.pooledObjects().size(), 3u);
  for (auto& o : pool.pooledObjects()) EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(pool.pooledObjects()[0]->transform().position(), Vec3(0, 2, 0));  // the template's own placement
  std::vector<GameObject*> got;
  for (int i = 0; i < 3; ++i) {
    got.push_back(pool.GetPooledObject("PlayerBullet"));
    got.back()->setActive(true);
    EXPECT_EQ(got.back(), pool.pooledObjects()[i].get());
  }
  GameObject* fourth = pool.GetPooledObject("PlayerBullet");
  ASSERT_NE(fourth, nullptr);
  EXPECT_FALSE(fourth->activeSelf());
  EXPECT_EQ(pool.pooledObjects().size(), 4u);
  fourth->setActive(true);
  got[1]->setActive(false);
  EXPECT_EQ(pool.GetPooledObject("PlayerBullet"), got[1]);
  // Asking twice without activating gives the same object.
  EXPECT_EQ(pool.GetPooledObject("PlayerBullet"), got[1]);
  EXPECT_EQ(pool.GetPooledObject("Nothing"), nullptr);
}

TEST(ObjectPooler, WithoutGrowthTheFourthRequestGetsNothing) {
  PoolWorld p(R"([{"_amountToPool": 3, "_objectToPool": "Bullet", "_shouldExpand": false}])");
  for (int i = 0; i < 3; ++i) p.pool().GetPooledObject("PlayerBullet")->setActive(true);
  EXPECT_EQ(p.pool().GetPooledObject("PlayerBullet"), nullptr);
  EXPECT_EQ(p.pool().pooledObjects().size(), 3u);
}

TEST(ObjectPooler, GrowthStopsAtItsBoundWithAWarning) {
  PoolWorld p(R"([{"_amountToPool": 3, "_objectToPool": "Bullet", "_shouldExpand": true}])");
  LogCapture log;
  const int most = 3 + ObjectPooler::growthLimit(3);
  for (int i = 0; i < most; ++i) {
    GameObject* g = p.pool().GetPooledObject("PlayerBullet");
    ASSERT_NE(g, nullptr) << i;
    g->setActive(true);
  }
  EXPECT_EQ(p.pool().GetPooledObject("PlayerBullet"), nullptr);
  EXPECT_EQ(p.pool().GetPooledObject("PlayerBullet"), nullptr);
  EXPECT_EQ(p.pool().pooledObjects().size(), size_t(most));
  EXPECT_EQ(log.lines().size(), 1u);  // said once
  // A copy given back is handed out again.
  p.pool().pooledObjects()[5]->setActive(false);
  EXPECT_EQ(p.pool().GetPooledObject("PlayerBullet"), p.pool().pooledObjects()[5].get());
}

TEST(ObjectPooler, GrowthUsesTheFirstExpandableEntryOfTheTag) {
  PoolWorld p(R"([{"_amountToPool": 0, "_objectToPool": "Bullet", "_shouldExpand": false},
                  {"_amountToPool": 0, "_objectToPool": "BigBullet", "_shouldExpand": true},
                  {"_amountToPool": 0, "_objectToPool": "Spark"}])");
  GameObject* b = p.pool().GetPooledObject("PlayerBullet");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->name(), "BigBullet");
  GameObject* s = p.pool().GetPooledObject("Spark");  // amount 0, grows by default on first request
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(p.pool().pooledObjects().size(), 2u);
}

TEST(ObjectPooler, RequestsBeforeTheFillOrWithoutAPoolAreReported) {
  PoolWorld p(R"([{"_amountToPool": 1, "_objectToPool": "Spark"}])");
  GameWorld g2(poolFiles(R"([{"_amountToPool": 1, "_objectToPool": "Spark"}])"));
  g2.world->loadSceneNow("Pool");  // a second pool replaces the shared instance; not yet filled
  LogCapture cap;
  EXPECT_EQ(ObjectPooler::Request("Spark"), nullptr);
  EXPECT_EQ(cap.lines().size(), 1u);
  g2.world.reset();  // its scene is gone with its world
  EXPECT_EQ(ObjectPooler::Request("Spark"), nullptr);
  EXPECT_EQ(cap.lines().size(), 2u);
}

// Copies of one pooled template inside another would come with each copy of it, never from the
// pool, and multiply with it: enemies inside the floating number made numbers that made enemies.
TEST(ObjectPooler, AnEntryHoldingACopyOfAnotherEntryStaysEmpty) {
  LogCapture log;
  PoolWorld p(R"([{"_amountToPool": 2, "_objectToPool": "Crate"}, {"_amountToPool": 1, "_objectToPool": "Spark"}])");
  EXPECT_EQ(p.pool().pooledObjects().size(), 1u);
  EXPECT_EQ(p.pool().GetPooledObject("Crate"), nullptr);
  EXPECT_NE(p.pool().GetPooledObject("Spark"), nullptr);
  EXPECT_EQ(log.count("ObjectPooler on Pool: the pooled \"Crate\" holds \"Crate/Spark\", a copy of the pooled "
                      "\"Spark\"; it stays empty"),
            1);
  // Alone in the pool it is a plain entry.
  PoolWorld alone(R"([{"_amountToPool": 2, "_objectToPool": "Crate"}])");
  EXPECT_EQ(alone.pool().pooledObjects().size(), 2u);
}

// A free copy destroyed by mistake is never handed out again, before or after it is deleted.
TEST(ObjectPooler, ACopyDestroyedByMistakeIsNotHandedOutAgain) {
  PoolWorld p(R"([{"_amountToPool": 2, "_objectToPool": "Spark", "_shouldExpand": false}])");
  GameObject* first = p.pool().pooledObjects()[0].get();
  GameObject* second = p.pool().pooledObjects()[1].get();
  p.world->destroy(*first);
  EXPECT_EQ(p.pool().GetPooledObject("Spark"), second);
  for (int i = 0; i < 3; ++i) p.world->step(0.1f);
  EXPECT_FALSE(p.pool().pooledObjects()[0]);
  EXPECT_EQ(p.pool().GetPooledObject("Spark"), second);
  second->setActive(true);
  EXPECT_EQ(p.pool().GetPooledObject("Spark"), nullptr);
}

// Copies are separate objects and may outlive their pool: coming and going then reports to nobody.
TEST(ObjectPooler, CopiesOutlivingThePoolComeAndGoSafely) {
  PoolWorld p(R"([{"_amountToPool": 3, "_objectToPool": "Spark"}])");
  GameObject* copy = p.pool().GetPooledObject("Spark");
  copy->setActive(true);
  p.world->destroy(p.pool().gameObject());
  for (int i = 0; i < 3; ++i) p.world->step(0.1f);
  ASSERT_FALSE(ObjectPooler::SharedInstance);
  ASSERT_EQ(p.world->findByName("Pool"), nullptr);
  copy->setActive(false);
  copy->setActive(true);
  EXPECT_TRUE(copy->activeInHierarchy());
}

// Templates are often stored inactive so that nothing shows before a copy is placed.
TEST(ObjectPooler, CopiesOfAnInactiveTemplateAreFree) {
  PoolWorld fixed(R"([{"_amountToPool": 2, "_objectToPool": "Drop", "_shouldExpand": false}])");
  auto& pool = fixed.pool();
  for (size_t i = 0; i < 2; ++i) {
    GameObject* g = pool.GetPooledObject("Drop");
    ASSERT_EQ(g, pool.pooledObjects()[i].get());
    g->setActive(true);
  }
  EXPECT_EQ(pool.GetPooledObject("Drop"), nullptr);

  PoolWorld growing(R"([{"_amountToPool": 0, "_objectToPool": "Drop"}])");
  GameObject* first = growing.pool().GetPooledObject("Drop");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(growing.pool().GetPooledObject("Drop"), first);  // not a fresh copy per request
  EXPECT_EQ(growing.pool().pooledObjects().size(), 1u);
}

// Whatever happens to the copies (coming and going, new tags, parents that go inactive), every
// answer is the one a scan of the whole list would give: the oldest copy that is not active in the
// scene and whose tag is the key, else a new copy of the first entry of that tag that may grow.
TEST(ObjectPooler, AnswersAsAScanOfEveryCopyWould) {
  PoolWorld p(R"([{"_amountToPool": 4, "_objectToPool": "Bullet", "_shouldExpand": false},
                  {"_amountToPool": 3, "_objectToPool": "Drop", "_shouldExpand": true},
                  {"_amountToPool": 2, "_objectToPool": "Spark", "_shouldExpand": false}])");
  auto& pool = p.pool();
  GameObject& shelf = p.world->createObject("Shelf");
  const char* keys[] = {"PlayerBullet", "Drop", "Spark", "Nothing"};
  auto scan = [&](std::string_view key) -> GameObject* {
    for (auto& o : pool.pooledObjects())
      if (o && !o->activeInHierarchy() && o->tag() == key) return o.get();
    return nullptr;
  };
  Random r(5);
  int handedOut = 0, grown = 0;
  for (int step = 0; step < 3000; ++step) {
    auto& copies = pool.pooledObjects();
    GameObject& some = *copies[static_cast<size_t>(r.range(0, static_cast<int>(copies.size())))];
    switch (r.range(0, 6)) {
      case 0:
      case 1: {
        std::string_view key = keys[r.range(0, 4)];
        GameObject* want = scan(key);
        size_t before = copies.size();
        GameObject* got = pool.GetPooledObject(key);
        if (!want && key == "Drop") {
          ASSERT_EQ(copies.size(), before + 1) << "step " << step;
          want = copies.back().get();
          ++grown;
        }
        ASSERT_EQ(got, want) << "step " << step << ", key " << key;
        if (got && r.range(0, 4) != 0) {
          got->setActive(true);
          ++handedOut;
        }
        break;
      }
      case 2:
        some.setActive(false);
        break;
      case 3:
        some.setTag(keys[r.range(0, 4)]);
        break;
      case 4:  // under an inactive parent a copy is free whatever its own flag says
        some.transform().setParent(r.range(0, 2) ? &shelf.transform() : nullptr);
        break;
      case 5:
        shelf.setActive(!shelf.activeSelf());
        break;
    }
  }
  EXPECT_GT(handedOut, 500);
  EXPECT_GT(grown, 0);
}

}  // namespace
