// The floating numbers of a crowded level on their own: the game's "FloatingTxt" copies taken from
// the pool, placed, labelled and shown, and put back by their own named call 0.8 s later.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/content/Content.h"
#include "engine/scene/World.h"
#include "game/level/ObjectPooler.h"
#include "game/presentation/FloatingText.h"

using namespace sw;

namespace {

// Out of line, so that an instruction-counting profiler can single out the measured frames.
template <class F>
[[gnu::noinline]] void measuredFrame(F& frame) {
  frame();
}

// `range(0)` numbers shown a frame over a crowd of 300 targets, each showing 0.8 s (48 frames): 4 a
// frame stay under the template's cap; 650 a frame go far over it, so that every number makes the
// oldest give way, as round a plague tower in a full level.
void BM_PooledFloatingNumbers(benchmark::State& state) {
  auto content = Content::loadDirectory(std::string(SW_SOURCE_DIR) + "/content");
  World world(content.get(), 3);
  GameObject& poolObject = world.createObject("Pool");
  poolObject.setActive(false);
  auto& pool = poolObject.addComponent<ObjectPooler>();
  pool._itemsToPool.push_back({40, content->findTemplate("FloatingTxt"), true});
  poolObject.setActive(true);
  world.step(1.0f / 60);  // the pool fills
  std::vector<Transform*> targets;
  Random& r = world.random();
  for (int i = 0; i < 300; ++i) {
    GameObject& t = world.createObject("Target");
    t.transform().setPosition({r.range(-14.0f, 14.0f), 0, r.range(-14.0f, 14.0f)});
    targets.push_back(&t.transform());
  }
  const int perFrame = static_cast<int>(state.range(0));
  size_t next = 0;
  auto frame = [&] {
    for (int i = 0; i < perFrame; ++i) {
      FloatingText::showPooled(static_cast<float>(i % 17 + 1), *targets[next], "-", Color32::white());
      next = (next + 7) % targets.size();
    }
    world.step(1.0f / 60);
  };
  // The pool grows for 0.8 s; the named calls its new copies got as they were made run out 0.8 s
  // later, some of them ending a showing early. Then the steady state.
  for (int i = 0; i < 150; ++i) frame();
  for (auto _ : state) measuredFrame(frame);
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["copies"] = static_cast<double>(pool.pooledObjects().size());
}
BENCHMARK(BM_PooledFloatingNumbers)->Arg(4)->Arg(650)->Unit(benchmark::kMicrosecond);

}  // namespace
