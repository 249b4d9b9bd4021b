#pragma once
// Small helpers for game tests: a world with in-memory content and a recorder behaviour whose
// operations can be wired into event responses.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/ResponseList.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"

namespace sw::test {

class Recorder : public Behaviour {
  SW_TYPE(Recorder)
 public:
  static std::vector<std::string>& notes();
  void Note(const std::string& what) { notes().push_back(what); }
  void DisableSelf() { gameObject().setActive(false); }
};

// A call of Recorder.Note(text) on `rec`, for building responses in code.
ResponseList::Call noteCall(Recorder& rec, const std::string& text);

// A small level for tests of what runs in one: the quantities ResetSO puts back (NextWave,
// ActiveEnemies, Souls starting at `souls`, Invincible, UpdateCurrency) and `extraAssets`, a
// "Walker" enemy template, and a scene "Level" of the reset, a pool of `walkers` walkers, one
// spawn point and then `objects` (JSON object entries, each followed by a comma but the last).
std::map<std::string, std::string> smallLevel(const std::string& extraAssets, const std::string& objects,
                                              int walkers = 2, float souls = 0);

struct GameWorld {
  std::unique_ptr<Content> content;
  std::unique_ptr<World> world;

  explicit GameWorld(const std::map<std::string, std::string>& files, uint64_t seed = 1)
      : content(Content::fromFiles(files)), world(std::make_unique<World>(content.get(), seed)) {}

  template <class A>
  A& asset(const std::string& name) {
    A* a = content->asset<A>(name);
    if (!a) throw LoadError("test fixture: no asset " + name);
    return *a;
  }
  GameObject& object(const std::string& name) {
    GameObject* g = world->findByName(name);
    if (!g) throw LoadError("test fixture: no object " + name);
    return *g;
  }
  void steps(int n, float dt) {
    for (int i = 0; i < n; ++i) world->step(dt);
  }
  // Frames of dt until the condition holds; false if it never does within the time.
  template <class F>
  bool stepUntil(F done, float dt, float seconds) {
    for (float t = 0; t < seconds; t += dt) {
      world->step(dt);
      if (done()) return true;
    }
    return false;
  }
};

}  // namespace sw::test
