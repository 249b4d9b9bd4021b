/*
 * Checks that pooled objects which put themselves away after a set time get their full time in
 * each life. Every tag has one copy that cannot be added to, so a new life reuses the same object
 * and any call left from an earlier one would hit it. The tests move the world clock to chosen
 * times and look at whether the copy is still active.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/level/ObjectPooler.h"
#include "game/presentation/SetObjUnActiveAfterX.h"

using namespace sw;
using namespace sw::test;

namespace {

// Pool copies are made active and put away at once: the deactivation each scheduled then must not
// cut a later life short.
const std::map<std::string, std::string> kFiles = {
    {"project.json", R"({"tags": ["Spark", "Shot", "Bullet"]})"},
    {"templates/Spark.json", R"({"name": "Spark", "tag": "Spark",
      "components": [{"type": "SetObjUnActiveAfterX", "ObjectLife": 2}]})"},
    {"templates/Shot.json", R"({"name": "Shot", "tag": "Shot",
      "components": [{"type": "RangeTowerProjectile", "_speed": 0, "_bulletLife": 2}]})"},
    {"scenes/Level.json", R"({"objects": [
      {"name": "Pool", "components": [{"type": "ObjectPooler", "_itemsToPool": [
        {"_amountToPool": 1, "_objectToPool": "Spark", "_shouldExpand": false},
        {"_amountToPool": 1, "_objectToPool": "Shot", "_shouldExpand": false}]}]}
    ]})"},
};

struct Pooled : GameWorld {
  // Filling the pool is the copies' first short life. It happens in this step, at about 0.1
  // seconds, so a call it left behind would come due at about 2.1.
  Pooled() : GameWorld(kFiles) {
    world->loadSceneNow("Level");
    world->step(0.1f);  // the pool fills
  }
  // The small allowance keeps rounding in the summed steps from adding one step too many.
  void until(double t) {
    while (world->time() < t - 1e-6) world->step(0.1f);
  }
  // The pool hands out an inactive copy, or null if it has none to give. Making it active is what
  // starts its life.
  GameObject* spawn(const char* tag) {
    GameObject* g = ObjectPooler::Request(tag);
    if (g) g->setActive(true);
    return g;
  }
};

TEST(TimedDeactivation, EveryLifeRunsItsFullTimeWhateverEarlierLivesScheduled) {
  for (const char* tag : {"Spark", "Shot"}) {
    SCOPED_TRACE(tag);
    Pooled p;
    // Spawned at 1.1 with a life of 2, the copy is due at 3.1. At 2.9 a call from the fill, due at
    // 2.1, would have put it away already; by 3.2 its own has to have done so.
    p.until(1.1);
    GameObject* g = p.spawn(tag);
    ASSERT_NE(g, nullptr);
    p.until(2.9);
    EXPECT_TRUE(g->activeSelf()) << "put away by a call from the pool's fill";
    p.until(3.2);
    EXPECT_FALSE(g->activeSelf());
  }
}

TEST(TimedDeactivation, PutAwayEarlyTheNextLifeStartsAFreshCount) {
  Pooled p;
  GameObject* g = p.spawn("Spark");
  p.until(1.0);
  // The first life would have ended at 2.1 but is cut short at 1.0. The next begins at 1.5 and is
  // due at 3.5, hence the looks at 3.3 and 3.7.
  g->getComponent<SetObjUnActiveAfterX>()->SetUnActive();
  EXPECT_FALSE(g->activeSelf());
  p.until(1.5);
  ASSERT_EQ(p.spawn("Spark"), g);
  p.until(3.3);
  EXPECT_TRUE(g->activeSelf());
  p.until(3.7);
  EXPECT_FALSE(g->activeSelf());

  // Deactivated from outside (a pool returning it by other means): the same holds.
  p.spawn("Spark");
  // This life began at 3.7 and would end at 5.7. It is ended at 4.5 and a new one begins at 5.0,
  // due at 7.0, so the copy must still be active at 6.8.
  p.until(4.5);
  g->setActive(false);
  p.until(5.0);
  p.spawn("Spark");
  p.until(6.8);
  EXPECT_TRUE(g->activeSelf());
}

}  // namespace
