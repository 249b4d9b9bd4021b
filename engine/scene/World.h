#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/BehaviourLists.h"
#include "engine/scene/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/NamedCalls.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneObjects.h"
#include "engine/scene/Subsystem.h"
#include "engine/scene/Subsystems.h"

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
// during a frame start, and take their frame steps, from the next frame on. Subsystems made during a
// phase take part from the next phase on.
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
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_.all(); }

  // Scenes. loadScene takes effect at the end of the current frame (or at once with loadSceneNow).
  void loadScene(std::string name);
  bool loadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return scenes_.active(); }

  // Subsystems, made on first use.
  template <class T>
  T& system();
  template <class T>
  T* findSystem() const;

  // The world's parts that behaviours and objects reach for their own steps.
  BehaviourLists& behaviourLists() { return lists_; }
  RoutineScheduler& routines() { return routines_; }
  NamedCalls& namedCalls() { return calls_; }
  SceneObjects& sceneObjects() { return objects_; }

  // Re-parents without counting as a change of t's local placement.
  void reparent(Transform& t, Transform* parent, bool keepWorld);

  // Called by the loader: the objects of a new scene tree are made but not yet alive. A parent,
  // itself not yet alive, takes the new object as its last child, keeping the local placement.
  GameObject& makeObject(std::string name, Transform* parent = nullptr);

 private:
  void awakenRoot(GameObject& root);
  friend class SceneLoader;
  // Brings a loaded scene's objects to life, running the creation and enabling steps of the active
  // ones; tag lookups meanwhile also find those it holds active whose turn has not come.
  void awakenScene(const std::vector<GameObject*>& roots);
  // The objects not kept across loads go at once, and the subsystems are told.
  void unloadScene();

  SceneSource* content_;
  Clock clock_;
  Random random_;
  LayerTable layers_;
  BehaviourLists lists_;
  SceneObjects objects_{lists_};
  RoutineScheduler routines_{clock_};
  NamedCalls calls_{clock_};
  InstantiateWatcher instantiateWatcher_;
  SceneLoader scenes_{*this};
  Subsystems systems_;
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
  systems_.add(std::move(owned), systemKey<T>());
  return ref;
}

template <class T>
T* World::findSystem() const {
  return static_cast<T*>(systems_.find(systemKey<T>()));
}

template <class T>
void World::findAll(std::vector<T*>& out, bool includeInactive) const {
  for (auto* b : lists_.all())
    if (!b->dead() && b->type().isA(T::staticType()) &&
        (includeInactive || b->gameObject().activeInHierarchy()))
      out.push_back(static_cast<T*>(b));
}

}  // namespace sw
