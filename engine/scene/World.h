#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BlockCache.h"
#include "engine/core/Random.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/NamedCalls.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Subsystem.h"

namespace sw {

class ObjectTemplate;
class SceneSource;

// The running game: scene objects, their behaviours, game time, random numbers and the engine
// subsystems. One frame, step(dt), runs in this order:
//
//   1. subsystems' beginFrame          input is dispatched to the UI
//   2. before-first-frame steps        onStart of behaviours enabled since the last frame
//   3. physics steps                   for each fixed step of 0.02 s of game time due this frame:
//                                      behaviours' onPhysicsStep, then subsystems' physicsStep
//                                      (movers, agents, trigger enter/stay/leave reports)
//   4. frame steps                     onUpdate
//   5. routines and named calls        routines whose wait (seconds or one frame) is over, then
//                                      named calls that are due; in a frame in which no game time
//                                      passes (time scale 0) no timed wait ends, one of 0 seconds
//                                      included, while waits for a frame still do
//   6. subsystems' update              navigation agents, animation
//   7. after-frame steps               onLateUpdate, then subsystems' lateUpdate
//   8. end-of-frame routines           routines waiting for the end of the frame
//   9. destruction                     objects destroyed during the frame go
//  10. scene load                      a scene asked for during the frame replaces the current one
//  11. subsystems' endFrame
//
// Each phase walks the behaviours that existed when it began, in creation order: behaviours made
// during a frame start, and take their frame steps, from the next frame on.
class World {
 public:
  explicit World(SceneSource* content, uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void step(float rawDeltaTime);

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  float deltaTime() const { return clock_.deltaTime(); }
  double time() const { return clock_.time(); }
  float timeScale() const { return clock_.timeScale(); }
  void setTimeScale(float s) { clock_.setTimeScale(s); }
  Random& random() { return random_; }
  LayerTable& layers() { return layers_; }
  const LayerTable& layers() const { return layers_; }
  SceneSource* content() const { return content_; }

  // Objects.
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  GameObject& instantiate(const ObjectTemplate& t);
  GameObject& instantiate(const ObjectTemplate& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // Told of every copy that instantiate makes, once it has come to life (for traces).
  using InstantiateWatcher = std::function<void(const ObjectTemplate&, GameObject&)>;
  void setInstantiateWatcher(InstantiateWatcher w) { instantiateWatcher_ = std::move(w); }
  // Marks the object and everything below it for destruction at the end of the frame.
  void destroy(GameObject& obj);
  void keepAcrossLoads(GameObject& obj);

  // Active objects; while a scene's creation and enabling steps run, also the objects its data
  // holds active that have not come to life yet.
  GameObject* findWithTag(std::string_view tag) const;
  void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  GameObject* findByName(std::string_view name) const;
  Behaviour* findFirst(const TypeInfo& t, bool includeInactive = false) const;
  template <class T>
  T* findFirst(bool includeInactive = false) const {
    return static_cast<T*>(findFirst(T::staticType(), includeInactive));
  }
  template <class T>
  void findAll(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Scenes. loadScene takes effect at the end of the current frame (or at once with loadSceneNow).
  void loadScene(std::string name);
  bool loadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return sceneName_; }
  bool sceneLoadPending() const { return !pendingScene_.empty(); }

  // Subsystems, made on first use.
  template <class T>
  T& system();
  template <class T>
  T* findSystem() const;

  // Routines and named calls (used through Behaviour).
  RoutineHandle startRoutine(Behaviour& owner, Routine r);
  void stopRoutine(Behaviour& owner, RoutineHandle h);
  void stopRoutines(Behaviour& owner);
  void invoke(Behaviour& owner, std::string_view method, float delay, float rate, bool repeat);
  void cancelInvokes(Behaviour& owner);
  bool isInvoking(const Behaviour& owner) const;

  // Activity transitions (used through GameObject and Behaviour).
  void setActive(GameObject& obj, bool active);
  void setEnabled(Behaviour& b, bool enabled);
  void attachComponent(GameObject& obj, Behaviour& b);
  void reparent(Transform& t, Transform* parent, bool keepWorld);
  // Brings freshly built objects to life: runs creation and enabling steps of active ones.
  void awaken(const std::vector<GameObject*>& roots);

  // Called by the loader: the objects of a new scene tree are made but not yet alive. The count
  // of behaviours the object will get, when known, saves growing its list. A parent, itself not
  // yet alive, takes the new object as its last child, keeping the local placement.
  GameObject& makeObject(std::string name, size_t behaviourCount = 0, Transform* parent = nullptr);

 private:
  // A started routine. Slots are kept by value and found by index: a routine that starts another
  // while it runs may move them.
  struct RoutineSlot {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    Routine::Handle h;
    double resumeAt = 0;
    uint64_t frame = 0;
    WaitKind wait = WaitKind::None;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
  };

  static void markBorn(GameObject& g);
  bool findable(const GameObject& o) const;
  void awakenRoot(GameObject& root);
  void runStarts();
  void markRunning(Behaviour& b);
  // The started, live behaviours that one frame moment visits, in creation order. Entries of
  // behaviours that stopped being live, or showed they leave the moment unused, drop out at the
  // end of the frame.
  struct Phase {
    explicit Phase(uint8_t m) : moment(m) {}
    uint8_t moment;
    std::vector<Behaviour*> list;
    bool unsorted = false;  // entries appended since the last walk are out of order
    size_t sorted = 0;      // the entries before this one are in creation order
  };
  template <class F>
  void forRunning(Phase& phase, F f);
  void compactRunning();
  void runRoutines(WaitKind phase);
  void runInvokes();
  void runDestruction();
  void collectDead();
  void unloadScene();
  void resumeRoutine(size_t index);
  void endRoutine(size_t index);
  template <class F>
  void forChildren(GameObject& o, F visit);
  void activate(GameObject& obj);
  void deactivate(GameObject& obj);
  void addSystem(std::unique_ptr<Subsystem> s, const void* key);
  void destroyNow(GameObject& obj);
  void releaseObject(GameObject* g);

  SceneSource* content_;
  Clock clock_;
  Random random_;
  LayerTable layers_;
  uint64_t nextObjectId_ = 1;
  uint64_t nextSerial_ = 1;
  uint64_t nextRoutineId_ = 1;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;  // creation order
  Phase physicsPhase_{Behaviour::kPhysicsStep};
  Phase updatePhase_{Behaviour::kUpdate};
  Phase latePhase_{Behaviour::kLateUpdate};
  std::vector<Behaviour*> mergeScratch_;
  std::vector<Behaviour*> pendingStart_;
  std::vector<Behaviour*> startScratch_;
  std::vector<Transform*> walkStack_;  // children being visited by activation walks
  std::vector<RoutineSlot> routines_;  // in the order they were started
  bool routinesEnded_ = false;         // some slots are done and wait to be closed up
  NamedCalls calls_;
  const TypeInfo* lastCallType_ = nullptr;  // the last named call's kind and operation, found by name
  std::string lastCallName_;
  const MethodInfo* lastCallMethod_ = nullptr;
  uint64_t firstCallOfFrame_ = 1;  // calls from this id on were made during the current frame
  std::vector<NamedCalls::Ticket> dueCalls_;
  std::vector<GameObject*> toDestroy_;
  std::vector<GameObject*> dead_;  // destroyed, not yet taken out of the lists
  std::vector<GameObject*> destroyScratch_;
  std::vector<size_t> positionScratch_;
  std::vector<Behaviour*> deadBehaviourScratch_;
  // The storage of collected objects and of their behaviour lists, for the next objects
  // made: one-off copies of templates come and go all the time.
  BlockCache objectBlocks_{sizeof(GameObject), 1024};
  std::vector<std::vector<std::unique_ptr<Behaviour>>> spareBehaviourLists_;
  std::vector<GameObject*> buildScratch_;  // the objects of the template being copied
  InstantiateWatcher instantiateWatcher_;
  std::string sceneName_;
  std::string pendingScene_;
  bool awakeningScene_ = false;  // a loaded scene's objects are being brought to life
  struct SystemEntry {
    const void* key;
    std::unique_ptr<Subsystem> system;
  };
  std::vector<SystemEntry> systems_;
};

template <class T>
const void* systemKey() {
  static const char k = 0;
  return &k;
}

template <class T>
T& World::system() {
  if (auto* s = findSystem<T>()) return *s;
  auto owned = std::make_unique<T>(*this);
  T& ref = *owned;
  addSystem(std::move(owned), systemKey<T>());
  return ref;
}

template <class T>
T* World::findSystem() const {
  for (auto& e : systems_)
    if (e.key == systemKey<T>()) return static_cast<T*>(e.system.get());
  return nullptr;
}

template <class T>
void World::findAll(std::vector<T*>& out, bool includeInactive) const {
  for (auto* b : behaviours_)
    if (b && !b->dead() && b->type().isA(T::staticType()) &&
        (includeInactive || b->gameObject().activeInHierarchy()))
      out.push_back(static_cast<T*>(b));
}

}  // namespace sw
