// The animation pass alone over large crowds: pooled numbers that rise and fade, coming and going
// every frame, and walkers switching between their looping states.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

constexpr float kFrame = 1.0f / 60;

// A number that rises for 0.8 s and fades over its last 0.3 s.
const char* kRise = R"({"name": "Rise", "kind": "AnimationController", "states": [
  {"name": "Rise", "length": 0.8,
   "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, 1.2, 0]}],
   "alpha": [{"time": 0, "value": 1}, {"time": 0.5, "value": 1}, {"time": 0.8, "value": 0}]}]})";

struct Crowd {
  std::unique_ptr<Content> content = Content::loadDirectory(std::string(SW_SOURCE_DIR) + "/content");
  std::unique_ptr<Content> rise = Content::fromFiles({{"anim/rise.json", kRise}});
  std::unique_ptr<World> world = std::make_unique<World>(content.get(), 3);
  std::deque<GameObject*> live;  // oldest first, as a pool hands them out and takes them back

  // Activated in the order they were made or shuffled, so that the pass walks memory in or out of
  // allocation order.
  void start(std::vector<GameObject*> all, bool shuffled) {
    Random& r = world->random();
    for (int i = static_cast<int>(all.size()) - 1; shuffled && i > 0; --i)
      std::swap(all[i], all[r.range(0, i + 1)]);
    for (GameObject* g : all) {
      g->setActive(true);
      live.push_back(g);
    }
  }

  // Numbers made as a pool makes them: an object with a child label, each a few allocations.
  void numbers(int count, bool shuffled) {
    auto* controller = rise->asset<AnimationController>("Rise");
    std::vector<GameObject*> all;
    for (int i = 0; i < count; ++i) {
      GameObject& g = world->createObject("Number");
      world->createObject("Text", &g.transform());
      g.addComponent<Animator>().controller = controller;
      g.setActive(false);
      all.push_back(&g);
    }
    start(all, shuffled);
  }

  void copies(const char* templateName, int count) {
    std::vector<GameObject*> all;
    for (int i = 0; i < count; ++i) {
      GameObject& g = world->instantiate(*content->findTemplate(templateName));
      g.setActive(false);
      all.push_back(&g);
    }
    start(all, false);
  }

  Animation& animation() { return world->system<Animation>(); }

  // The oldest `n` go back to the pool and come out again at once.
  void churn(int n) {
    for (int i = 0; i < n; ++i) {
      GameObject* g = live.front();
      live.pop_front();
      g->setActive(false);
      g->setActive(true);
      live.push_back(g);
    }
  }
};

// 31,000 numbers, 650 of them replaced every frame (0.8 s lives at 60 frames a second); the second
// argument shuffles them in memory.
void BM_FloatingNumbers(benchmark::State& state) {
  Crowd crowd;
  crowd.numbers(static_cast<int>(state.range(0)), state.range(1) != 0);
  int turnover = static_cast<int>(state.range(0)) / 48;
  for (auto _ : state) {
    state.PauseTiming();  // the pool's comings and goings are the scene's work, not the pass's
    crowd.churn(turnover);
    state.ResumeTiming();
    crowd.animation().update(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FloatingNumbers)->Args({31000, 0})->Args({31000, 1})->Unit(benchmark::kMicrosecond);

// Walkers: half walk, and every frame a few stop or start.
void BM_Walkers(benchmark::State& state) {
  Crowd crowd;
  crowd.copies("Barbarian", static_cast<int>(state.range(0)));
  std::vector<Animator*> anims;
  for (GameObject* g : crowd.live)
    if (auto* a = g->getComponentInChildren<Animator>()) anims.push_back(a);
  for (size_t i = 0; i < anims.size(); i += 2) anims[i]->setBool("isWalking", true);
  size_t next = 0;
  for (auto _ : state) {
    for (int k = 0; k < 5 && !anims.empty(); ++k, ++next) {
      Animator* a = anims[next % anims.size()];
      a->setBool("isWalking", !a->getBool("isWalking"));
    }
    crowd.animation().update(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(anims.size()));
}
BENCHMARK(BM_Walkers)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
