/*
 * Plays one scene in a World local to run() and writes a text trace followed by a JSON line. run()
 * checks the script, scene and data folder before the scene starts; then each frame feeds the
 * input, steps the world and, if tracing, calls traceChanges, which prints differences from what
 * it remembered at its previous call. report() sums up the end state through world_, which is set
 * only while run() has its World.
 */
#include "platform/headless/SimRunner.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/app/App.h"
#include "engine/app/DataFolder.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Printable.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/TextLabel.h"
#include "game/core/GameEvent.h"
#include "game/level/ObjectPooler.h"
#include "game/level/WaveSpawner.h"

namespace sw {

namespace {
std::string pathOf(const GameObject& g) {
  std::string p = g.name();
  // Climbs from the object to its root, putting each parent's name in front, as in
  // "Canvas/Panel/Label".
  for (const Transform* t = g.transform().parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
  return p;
}

// One line of JSON, whatever bytes a text holds.
template <class Json>
std::string dumpLine(const Json& j) {
  // By default dump throws on invalid UTF-8; the replace handler substitutes such bytes instead.
  // An indent of -1 keeps the output on one line.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Gives ground coordinates, x and z, and ends the line itself, so callers add no newline.
std::string placed(const std::string& what, Vec3 p) {
  char buf[48];
  std::snprintf(buf, sizeof buf, " at (%.1f, %.1f)\n", p.x, p.z);
  return what + buf;
}

std::string stamp(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "[%8.3f] ", t);
  return buf;
}
}  // namespace

// The options are copied, but the content and both streams are held by reference and must outlive
// the runner.
SimRunner::SimRunner(Content& content, const SimOptions& options, std::ostream& out, std::ostream& err)
    : content_(content), options_(options), out_(out), err_(err) {}

// Returns 0 after a full run, 1 when the scene is unknown or does not load, and 2 when the input
// script or data folder cannot be used.
int SimRunner::run() {
  std::optional<InputScript> script;
  if (!options_.inputFile.empty()) {
    try {
      script = InputScript::load(options_.inputFile);
    } catch (const std::runtime_error& e) {
      err_ << "soulward: " << e.what() << "\n";
      return 2;
    }
  }
  if (!content_.hasScene(options_.scene)) {
    err_ << "soulward: no scene named " << quotedExcerpt(options_.scene) << "\n";
    return 1;
  }
  try {
    // Loads the scene's data before any World exists, so that a LoadError ends the run with its
    // own message on err_.
    content_.scene(options_.scene);
  } catch (const LoadError& e) {
    err_ << printable(e.what()) << "\n";
    return 1;
  }
  World world(&content_, options_.seed);
  // A phone-sized landscape screen, so that on-screen controls have somewhere to be.
  world.system<Input>().setScreenSize({1280, 720});
  // Saves, preferences and the analytics log go to the data folder; a simulation keeps them in
  // memory unless it is given one, a play-through uses the player's own.
  std::string folder = options_.dataDir;
  if (folder.empty() && options_.command == "play") folder = DataFolder::userDefault().string();
  if (!folder.empty()) {
    DataFolder df(folder);
    if (IoResult r = df.ensure(); !r.ok()) {
      err_ << "soulward: cannot use the data folder: " << printable(r.error()) << "\n";
      return 2;
    }
    world.system<App>().setDataFolder(folder);
  }
  // Reports read the same everywhere: the player's locale only when asked for.
  if (!options_.locale.empty()) world.system<App>().setNumberText(NumberText::forLocale(options_.locale));
  // Points at a local, so each return from here on must reset it first.
  world_ = &world;
  // Added before the scene loads so that lines logged during loading are printed as well. The sink
  // refers to the local world and has to be removed before that goes away.
  int sink = Log::addSink([&](LogLevel lv, std::string_view line) {
    out_ << stamp(world.time())
         << (lv == LogLevel::Warning ? "warning: "
             : lv == LogLevel::Error ? "error: "
                                     : "")
         << printable(line) << "\n";
  });
  if (!world.loadSceneNow(options_.scene)) {
    Log::removeSink(sink);
    world_ = nullptr;
    return 1;
  }
  if (options_.trace) {
    // Set after loading, so what was made while the scene loaded is not listed. The name and
    // position are copied because the object may be destroyed before the next trace.
    world.setInstantiateWatcher([this](const ObjectTemplate& t, GameObject& g) {
      made_.push_back({t.name(), &g, g.transform().position()});
    });
    // A first pass before any step sets the baselines: label texts that are not empty are printed,
    // asset values are only remembered.
    traceChanges();
  }
  long total = options_.frameCount();
  for (frames_ = 0; frames_ < total; ++frames_) {
    // The script time is computed from the frame number instead of summed, so rounding errors do
    // not pile up. Feeding comes before the step so that the frame sees its input.
    if (script) script->feed(world, frames_ * static_cast<double>(options_.dt));
    world.step(options_.dt);
    if (options_.trace) traceChanges();
  }
  Log::removeSink(sink);
  // report() reads world_, so it has to run before the pointer is cleared.
  out_ << dumpLine(report()) << "\n";
  world_ = nullptr;
  return 0;
}

void SimRunner::traceChanges() {
  std::vector<TextLabel*> labels;
  world_->findAll(labels);
  for (auto* l : labels) {
    if (l->worldSpace) continue;  // floating numbers come and go too often to list
    std::string key = pathOf(l->gameObject());
    auto it = lastTexts_.find(key);
    if (it == lastTexts_.end() || it->second != l->text) {
      // A label first seen empty is remembered silently; one that later becomes empty is printed
      // as a change.
      if (it != lastTexts_.end() || !l->text.empty())
        out_ << stamp(world_->time()) << printable(key) << ": \"" << printable(l->text) << "\"\n";
      lastTexts_[key] = l->text;
    }
  }
  if (ObjectPooler* pool = ObjectPooler::SharedInstance.get()) {
    for (auto& ref : pool->pooledObjects()) {
      GameObject* g = ref.get();
      if (!g) continue;
      bool active = g->activeInHierarchy();
      // The lookup inserts false for an object not seen before, so one already active at first
      // sight is reported. Inactive objects are entered too, and the made_ loop below needs those
      // entries to recognise pool copies.
      bool& was = pooledActive_[g];
      if (active && !was) out_ << stamp(world_->time()) << placed(g->tag() + " out of the pool", g->transform().position());
      was = active;
    }
  }
  // Pool copies are told of as they are taken out.
  for (const Made& m : made_) {
    GameObject* g = m.object.get();
    if (g && pooledActive_.count(g)) continue;
    // An object already gone is reported at the position saved when it was made.
    out_ << stamp(world_->time()) << placed("made " + m.from, g ? g->transform().position() : m.at);
  }
  made_.clear();
  watch_.trace(*world_, out_, stamp(world_->time()));
  for (auto& a : content_.assets()) {
    if (a->type().isA(GameEvent::staticType())) {
      auto* ev = static_cast<GameEvent*>(a.get());
      int& last = lastRaises_[ev->name()];
      if (ev->timesRaised() != last) {
        // One line for each raise since the last trace: going from 2 to 5 prints three, all
        // stamped with the current time. The count starts at 0, so raises before the first trace
        // are listed too.
        for (int i = last; i < ev->timesRaised(); ++i)
          out_ << stamp(world_->time()) << "event " << ev->name() << "\n";
        last = ev->timesRaised();
      }
      continue;
    }
    auto v = a->report();
    if (v.is_null()) continue;
    std::string text = dumpLine(v);
    auto it = lastValues_.find(a->name());
    if (it == lastValues_.end()) {
      lastValues_[a->name()] = text;
    } else if (it->second != text) {
      out_ << stamp(world_->time()) << a->name() << " = " << text << "\n";
      it->second = text;
    }
  }
}

nlohmann::ordered_json SimRunner::report() const {
  nlohmann::ordered_json r;
  r["scene"] = options_.scene;
  r["seed"] = options_.seed;
  r["frames"] = frames_;
  // Rounds to whole microseconds, which hides the noise of summed frame times.
  r["gameTime"] = world_ ? std::round(world_->time() * 1e6) / 1e6 : 0.0;
  r["timeScale"] = world_ ? world_->timeScale() : 1.0f;
  r["activeScene"] = world_ ? world_->activeSceneName() : std::string();
  nlohmann::ordered_json assets = nlohmann::ordered_json::object();
  // Filled in the same pass as the assets but added to the report later; ordered_json keeps
  // insertion order, so the place of each assignment to r sets the order of the output.
  nlohmann::ordered_json events = nlohmann::ordered_json::object();
  for (auto& a : content_.assets()) {
    if (a->type().isA(GameEvent::staticType())) {
      auto* ev = static_cast<GameEvent*>(a.get());
      events[ev->name()] = ev->timesRaised();
      continue;
    }
    auto v = a->report();
    if (!v.is_null()) assets[a->name()] = v;
  }
  r["assets"] = assets;
  nlohmann::ordered_json pools = nlohmann::ordered_json::object();
  if (ObjectPooler* pool = ObjectPooler::SharedInstance.get()) {
    for (auto& ref : pool->pooledObjects()) {
      GameObject* g = ref.get();
      if (!g) continue;
      auto& entry = pools[g->tag()];
      // Indexing creates a null entry at the first object of a tag. Three objects with one tag,
      // one of them active, end as held 3 and active 1.
      if (entry.is_null()) entry = {{"held", 0}, {"active", 0}};
      entry["held"] = entry["held"].get<int>() + 1;
      if (g->activeInHierarchy()) entry["active"] = entry["active"].get<int>() + 1;
    }
  }
  r["pools"] = pools;
  if (auto* spawner = world_ ? world_->findFirst<WaveSpawner>() : nullptr) {
    // Indexed by the numeric value of State(), so the order must match that enum.
    static const char* states[] = {"SPAWNING", "WAITING", "COUNTING"};
    r["waves"] = {{"state", states[static_cast<int>(spawner->State())]},
                  {"allWavesComplete", spawner->allWavesComplete()},
                  {"timeTaken", reportNumber(spawner->timeTakenToCompleteLevel())}};
  }
  r["events"] = events;
  r["analytics"] = world_ ? PlayWatch::analytics(*world_) : nlohmann::ordered_json::array();
  return r;
}

}  // namespace sw
