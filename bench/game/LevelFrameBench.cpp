// One frame of a crowded level: 300 walkers striking whatever they touch, 40 towers of every kind
// and 200 hero bullets in flight, run headless at 1/60 s a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <set>

#include "engine/content/Content.h"
#include "engine/scene/World.h"
#include "game/core/BoolVariable.h"
#include "game/core/FloatVariable.h"
#include "game/enemies/EnemyHealthManager.h"
#include "game/level/ObjectPooler.h"
#include "game/towers/TowerHealth.h"

using namespace sw;

namespace {

struct CrowdedLevel {
  std::unique_ptr<Content> content = Content::loadDirectory(std::string(SW_SOURCE_DIR) + "/content");
  std::unique_ptr<World> world = std::make_unique<World>(content.get(), 3);
  std::vector<GameObject*> bullets;  // every bullet the pool has handed out
  std::set<GameObject*> known;

  int bulletTarget = 200;

  explicit CrowdedLevel(int bullets) : bulletTarget(bullets) {
    content->asset<FloatVariable>("BulletLife")->RuntimeValue = 0.5f;
    world->loadSceneNow("Level1");
    world->step(1.0f / 60);  // the pool fills
    // The crowd strikes the hero and the towers all the time, and nobody falls: a fallen hero
    // would pause the level.
    content->asset<BoolVariable>("IsPlayerInvincible")->Value = true;
    const char* kinds[] = {"DamageTower", "SlowTower", "PlagueTower", "NecroticTower", "RangeTower"};
    for (int i = 0; i < 40; ++i) {
      float x = -13.0f + (i % 8) * 3.7f, z = -12.0f + (i / 8) * 6.0f;
      world->instantiate(*content->findTemplate(kinds[i % 5]), {x, 0, z}, Quat::identity());
    }
    std::vector<TowerHealth*> towers;
    world->findAll(towers);
    for (TowerHealth* t : towers) t->myMaxHealth = t->_currentHealth = 1e9f;
    Random& r = world->random();
    for (int i = 0; i < 300; ++i) {
      GameObject* e = ObjectPooler::Request("Barbarian");
      e->transform().setPosition({r.range(-14.0f, 14.0f), 0, r.range(-14.0f, 14.0f)});
      e->getComponent<EnemyHealthManager>()->MyMaxHealth = 1e9f;  // nobody dies: the crowd stays
      e->setActive(true);
    }
    for (int i = 0; i < 60; ++i) step();
  }

  // Keeps 200 bullets in flight, fired across the arena as a hero would.
  void step() {
    int flying = 0;
    for (GameObject* b : bullets)
      if (b->activeInHierarchy()) ++flying;
    Random& r = world->random();
    for (; flying < bulletTarget; ++flying) {
      GameObject* b = ObjectPooler::Request("PlayerBullet");
      if (known.insert(b).second) bullets.push_back(b);
      b->transform().setPosition({r.range(-14.0f, 14.0f), 1.2f, -14.5f});
      b->transform().setRotation(Quat::euler(0, r.range(-30.0f, 30.0f), 0));
      b->setActive(true);
    }
    world->step(1.0f / 60);
  }
};

void BM_CrowdedLevelFrame(benchmark::State& state) {
  CrowdedLevel level(static_cast<int>(state.range(0)));
  for (auto _ : state) level.step();
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The argument is the number of bullets kept in flight; 0 shows what the crowd alone costs.
BENCHMARK(BM_CrowdedLevelFrame)->Arg(200)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
