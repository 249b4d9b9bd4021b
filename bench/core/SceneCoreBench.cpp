// The scene core under the loads of a crowded level: pooled popups that hide themselves with a named
// call, one-off template copies that destroy themselves, and component lookups.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/content/Content.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

std::vector<GameObject*>& hidden() {
  static std::vector<GameObject*> h;
  return h;
}

// Shows for `life` seconds after each activation, then hides and goes back to the pool.
class Popup : public Behaviour {
  SW_TYPE(Popup)
 public:
  float life = 0.8f;
  void Hide() {
    if (!gameObject().activeSelf()) return;
    gameObject().setActive(false);
    hidden().push_back(&gameObject());
  }

 protected:
  void onEnable() override { invoke("Hide", life); }
};
SW_REGISTER(Popup, Behaviour) {
  t.field("life", &Popup::life);
  t.method("Hide", &Popup::Hide);
}

// Destroys its object `life` seconds after it comes to life.
class Expiring : public Behaviour {
  SW_TYPE(Expiring)
 public:
  float life = 0.5f;
  void Expire() { world().destroy(gameObject()); }

 protected:
  void onEnable() override { invoke("Expire", life); }
};
SW_REGISTER(Expiring, Behaviour) {
  t.field("life", &Expiring::life);
  t.method("Expire", &Expiring::Expire);
}

// Stands in for a text or sprite: a little work on each activity change.
class Label : public Behaviour {
  SW_TYPE(Label)
 public:
  int shown = 0;

 protected:
  void onEnable() override { ++shown; }
  void onDisable() override { --shown; }
};
SW_REGISTER(Label, Behaviour) { t.field("shown", &Label::shown); }

// Kinds that only fill an object's behaviour list.
class KindA : public Behaviour {
  SW_TYPE(KindA)
};
SW_REGISTER(KindA, Behaviour) {}
class KindB : public KindA {
  SW_TYPE(KindB)
};
SW_REGISTER(KindB, KindA) {}
class KindC : public Behaviour {
  SW_TYPE(KindC)
};
SW_REGISTER(KindC, Behaviour) {}

std::unique_ptr<Content> benchContent() {
  return Content::fromFiles({
      {"templates/Popup.json", R"({"name": "Popup", "components": [{"type": "Popup"}, {"type": "KindC"}],
          "children": [{"name": "Text", "components": [{"type": "Label"}]}]})"},
      {"templates/Number.json", R"({"name": "Number", "components": [{"type": "Expiring"}],
          "children": [{"name": "Text", "components": [{"type": "Label"}]}]})"},
  });
}

constexpr float kFrame = 1.0f / 60;

// `range(0)` popups shown a frame, each for 0.8 s: some 48 times as many are showing at once, and as
// many named calls wait.
void BM_PooledPopups(benchmark::State& state) {
  auto content = benchContent();
  World world(content.get());
  const ObjectTemplate& tpl = *content->findTemplate("Popup");
  const int perFrame = static_cast<int>(state.range(0));
  hidden().clear();
  for (int i = 0; i < perFrame * 50; ++i) {
    GameObject& g = world.instantiate(tpl);
    g.getComponent<Popup>()->cancelInvoke();
    g.setActive(false);
    hidden().push_back(&g);
  }
  world.step(kFrame);
  std::vector<GameObject*> free;
  auto frame = [&] {
    free.swap(hidden());
    int n = std::min(perFrame, static_cast<int>(free.size()));
    for (int i = 0; i < n; ++i) free[free.size() - 1 - i]->setActive(true);
    free.resize(free.size() - n);
    hidden().insert(hidden().end(), free.begin(), free.end());
    free.clear();
    world.step(kFrame);
  };
  for (int i = 0; i < 60; ++i) frame();  // the steady state
  for (auto _ : state) frame();
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PooledPopups)->Arg(650)->Unit(benchmark::kMicrosecond);

// `range(0)` copies of a two-object template made a frame, each destroying itself after 0.5 s.
void BM_TemplateCopies(benchmark::State& state) {
  auto content = benchContent();
  World world(content.get());
  const ObjectTemplate& tpl = *content->findTemplate("Number");
  const int perFrame = static_cast<int>(state.range(0));
  auto frame = [&] {
    for (int i = 0; i < perFrame; ++i)
      world.instantiate(tpl, {static_cast<float>(i), 0, 0}, Quat::identity());
    world.step(kFrame);
  };
  for (int i = 0; i < 60; ++i) frame();
  for (auto _ : state) frame();
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TemplateCopies)->Arg(80)->Unit(benchmark::kMicrosecond);

// The same among `range(1)` objects that stay, as in a level with full pools: the dead have to be
// found among many living when the lists close up.
void BM_TemplateCopiesInCrowd(benchmark::State& state) {
  auto content = benchContent();
  World world(content.get());
  const ObjectTemplate& tpl = *content->findTemplate("Number");
  for (int i = 0; i < state.range(1); ++i) world.createObject("Stay").addComponent<KindC>();
  const int perFrame = static_cast<int>(state.range(0));
  auto frame = [&] {
    for (int i = 0; i < perFrame; ++i)
      world.instantiate(tpl, {static_cast<float>(i), 0, 0}, Quat::identity());
    world.step(kFrame);
  };
  for (int i = 0; i < 60; ++i) frame();
  for (auto _ : state) frame();
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TemplateCopiesInCrowd)->Args({40, 60000})->Unit(benchmark::kMicrosecond);

// Lights up for a tenth of a second each time it is hit, as hurt enemies do.
class Flash : public Behaviour {
  SW_TYPE(Flash)
 public:
  int lit = 0;
  Routine flash() {
    ++lit;
    co_await waitSeconds(0.1f);
    --lit;
  }
};
SW_REGISTER(Flash, Behaviour) { t.field("lit", &Flash::lit); }

// `range(0)` short routines started a frame, spread over 300 owners: some six frames' worth wait at once.
void BM_ShortRoutines(benchmark::State& state) {
  World world(nullptr);
  std::vector<Flash*> owners;
  for (int i = 0; i < 300; ++i) owners.push_back(&world.createObject("F").addComponent<Flash>());
  world.step(kFrame);
  const int perFrame = static_cast<int>(state.range(0));
  size_t next = 0;
  auto frame = [&] {
    for (int i = 0; i < perFrame; ++i) {
      Flash* f = owners[next++ % owners.size()];
      f->startRoutine(f->flash());
    }
    world.step(kFrame);
  };
  for (int i = 0; i < 60; ++i) frame();
  for (auto _ : state) frame();
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShortRoutines)->Arg(60)->Unit(benchmark::kMicrosecond);

// Named calls with scattered delays, none shared: the queue cannot use its per-delay lanes.
void BM_ScatteredDelays(benchmark::State& state) {
  World world(nullptr);
  std::vector<Popup*> popups;
  for (int i = 0; i < 20000; ++i) popups.push_back(&world.createObject("P").addComponent<Popup>());
  hidden().clear();
  world.step(kFrame);
  Random r(5);
  auto frame = [&] {
    for (GameObject* g : hidden()) {
      g->getComponent<Popup>()->life = r.range(0.1f, 1.0f);
      g->setActive(true);
    }
    hidden().clear();
    world.step(kFrame);
  };
  for (int i = 0; i < 60; ++i) frame();
  for (auto _ : state) frame();
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScatteredDelays)->Unit(benchmark::kMicrosecond);

// Looking up behaviours on a crowd of objects with five each, by exact kind and by base kind.
void BM_ComponentLookup(benchmark::State& state) {
  World world(nullptr);
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 300; ++i) {
    GameObject& g = world.createObject("W");
    g.addComponent<KindC>();
    g.addComponent<Label>();
    g.addComponent<KindB>();
    g.addComponent<Expiring>().setEnabled(false);
    g.addComponent<Popup>().setEnabled(false);
    crowd.push_back(&g);
  }
  for (auto _ : state) {
    int found = 0;
    for (int round = 0; round < 10; ++round)
      for (GameObject* g : crowd) {
        found += g->getComponent<Popup>() != nullptr;
        found += g->getComponent<KindA>() != nullptr;
      }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_ComponentLookup)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
