#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "game/level/ObjectPooler.h"

using namespace sw;
using namespace sw::test;

namespace {

std::map<std::string, std::string> poolFiles(const std::string& items) {
  return {
      {"project.json", R"({"tags": ["PlayerBullet", "Spark"]})"},
      {"templates/Bullet.json", R"({"name": "Bullet", "tag": "PlayerBullet", "position": [0, 2, 0]})"},
      {"templates/BigBullet.json", R"({"name": "BigBullet", "tag": "PlayerBullet", "scale": [2, 2, 2]})"},
      {"templates/Spark.json", R"({"name": "Spark", "tag": "Spark"})"},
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

}  // namespace
