/*
 * Drives the frame and brings objects to life. step() passes control through the clock, behaviour
 * lists, routines, named calls, subsystems and object store in a fixed order, leaving the
 * destruction of marked objects and a requested scene load until the behaviours have had their
 * turns. New objects are made not yet alive, given their parent and placement, and only then
 * awakened, singly by awakenRoot or as a whole scene by awakenScene. Lookups and destruction are
 * handed on to the object store and the behaviour lists.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <utility>

#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneSource.h"

namespace sw {

World::World(SceneSource* content, uint64_t seed) : content_(content), random_(seed) {
  if (content_) layers_ = content_->layers();
}

// Routines end while the objects still exist, and the objects are cleared in the body, before the
// members, subsystems included, are destroyed.
World::~World() {
  routines_.endAll();
  objects_.clear();
}

// ---------------------------------------------------------------- frame

void World::step(float rawDeltaTime) {
  clock_.beginFrame(rawDeltaTime);
  calls_.beginFrame();

  systems_.each([&](Subsystem& s) { s.beginFrame(); });
  lists_.runStarts();

  while (clock_.beginPhysicsStep()) {
    lists_.physicsStep();
    systems_.each([&](Subsystem& s) { s.physicsStep(Clock::kFixedDeltaTime); });
    clock_.endPhysicsStep();
  }

  lists_.update();
  routines_.run(WaitKind::Frame);
  calls_.runDue();
  systems_.each([&](Subsystem& s) { s.update(clock_.frameDeltaTime()); });
  lists_.lateUpdate();
  systems_.each([&](Subsystem& s) { s.lateUpdate(clock_.frameDeltaTime()); });
  routines_.run(WaitKind::EndOfFrame);
  objects_.destroyMarked();
  // Compacting the behaviour lists comes between destroying and freeing, the same order
  // unloadScene keeps. A pending scene loads only after this, so the objects marked during the
  // frame have gone first.
  lists_.compact();
  if (objects_.collectDue()) objects_.collect();
  scenes_.loadPending();
  systems_.each([&](Subsystem& s) { s.endFrame(); });
}

// ---------------------------------------------------------------- objects

GameObject& World::makeObject(std::string name, Transform* parent) {
  GameObject& g = objects_.make(*this, std::move(name));
  // Neither is alive yet: nothing to walk, and no world placement to keep.
  if (parent) g.transform().reparent(parent, false);
  return g;
}

GameObject& World::createObject(std::string name, Transform* parent) {
  GameObject& g = makeObject(std::move(name));
  if (parent) g.transform().reparent(parent, false);
  awakenRoot(g);
  return g;
}

GameObject& World::instantiate(const ObjectTemplate& t) {
  GameObject& root = *t.build(*this).front();
  awakenRoot(root);
  if (instantiateWatcher_) instantiateWatcher_(t, root);
  return root;
}

GameObject& World::instantiate(const ObjectTemplate& t, Vec3 position, Quat rotation, Transform* parent) {
  GameObject& root = *t.build(*this).front();
  // The parent is set first because the position and rotation are in world space and must be
  // converted to local ones under it. All three precede awakenRoot, so creation steps already see
  // the final placement.
  if (parent) root.transform().reparent(parent, false);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  awakenRoot(root);
  if (instantiateWatcher_) instantiateWatcher_(t, root);
  return root;
}

void World::awakenScene(const std::vector<GameObject*>& roots) {
  // The earlier flag is put back at the end, so a call made inside another leaves the outer one
  // still marked as awakening.
  bool outer = objects_.sceneAwakening();
  objects_.setSceneAwakening(true);
  // Every root is marked born before the first is activated, since activation runs creation steps
  // that may look at the other roots.
  for (auto* r : roots) r->markBorn();
  for (auto* r : roots) r->refreshActivity();
  objects_.setSceneAwakening(outer);
}

void World::awakenRoot(GameObject& root) {
  root.markBorn();
  root.refreshActivity();
}

void World::reparent(Transform& t, Transform* parent, bool keepWorld) { t.reparent(parent, keepWorld); }

void World::destroy(GameObject& obj) { objects_.destroy(obj); }

void World::keepAcrossLoads(GameObject& obj) { obj.keepAcrossLoads(); }

// ---------------------------------------------------------------- lookup

GameObject* World::findWithTag(std::string_view tag) const { return objects_.findWithTag(tag); }

void World::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  objects_.findAllWithTag(tag, out);
}

GameObject* World::findByName(std::string_view name) const { return objects_.findByName(name); }

Behaviour* World::findFirst(const TypeInfo& t, bool includeInactive) const {
  return lists_.findFirst(t, includeInactive);
}

// ---------------------------------------------------------------- scenes

void World::loadScene(std::string name) { scenes_.request(std::move(name)); }

bool World::loadSceneNow(const std::string& name) { return scenes_.loadNow(name); }

void World::unloadScene() {
  objects_.destroyUnkept();
  objects_.destroyMarked();
  lists_.compact();
  objects_.collect();  // the whole scene went: free it now
  systems_.each([&](Subsystem& s) { s.onSceneUnloaded(); });
}


}  // namespace sw
