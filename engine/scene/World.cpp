#include "engine/scene/World.h"

#include <algorithm>
#include <utility>

#include "engine/content/Content.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/Log.h"

namespace sw {

World::World(Content* content, uint64_t seed) : content_(content), random_(seed) {
  if (content_) layers_ = content_->layers();
}

World::~World() {
  routines_.endAll();
  // Behaviours may touch their objects while going; drop children before parents.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) (*it)->dropComponents();
  objects_.clear();
}

// ---------------------------------------------------------------- frame

void World::step(float rawDeltaTime) {
  clock_.beginFrame(rawDeltaTime);
  calls_.beginFrame();

  for (auto& s : systems_) s.system->beginFrame();
  lists_.runStarts();

  while (clock_.beginPhysicsStep()) {
    lists_.physicsStep();
    for (auto& s : systems_) s.system->physicsStep(Clock::kFixedDeltaTime);
    clock_.endPhysicsStep();
  }

  lists_.update();
  routines_.run(WaitKind::Frame);
  calls_.runDue();
  for (auto& s : systems_) s.system->update(clock_.frameDeltaTime());
  lists_.lateUpdate();
  for (auto& s : systems_) s.system->lateUpdate(clock_.frameDeltaTime());
  routines_.run(WaitKind::EndOfFrame);
  runDestruction();
  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    loadSceneNow(name);
  }
  for (auto& s : systems_) s.system->endFrame();
}

// ---------------------------------------------------------------- objects

GameObject& World::makeObject(std::string name, size_t behaviourCount, Transform* parent) {
  GameObject& g =
      *objects_.emplace_back(std::make_unique<GameObject>(*this, std::move(name), nextObjectId_++, behaviourCount));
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

namespace {
// Builds a copy of the template and gives its root, with the world's list of made objects lent for
// the build (and left with a fresh one should a build ever run inside another).
GameObject& buildRoot(World& world, const ObjectTemplate& t, std::vector<GameObject*>& scratch) {
  InstanceContext ic{std::move(scratch)};
  t.build(world, ic);
  GameObject& root = *ic.objects.front();
  scratch = std::move(ic.objects);
  return root;
}
}  // namespace

GameObject& World::instantiate(const ObjectTemplate& t) {
  GameObject& root = buildRoot(*this, t, buildScratch_);
  awakenRoot(root);
  return root;
}

GameObject& World::instantiate(const ObjectTemplate& t, Vec3 position, Quat rotation, Transform* parent) {
  GameObject& root = buildRoot(*this, t, buildScratch_);
  if (parent) root.transform().reparent(parent, false);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  awakenRoot(root);
  return root;
}

void World::awaken(const std::vector<GameObject*>& roots) {
  for (auto* r : roots) r->markBorn();
  for (auto* r : roots) r->refreshActivity();
}

void World::awakenRoot(GameObject& root) {
  root.markBorn();
  root.refreshActivity();
}

void World::reparent(Transform& t, Transform* parent, bool keepWorld) { t.reparent(parent, keepWorld); }

void World::destroy(GameObject& obj) {
  if (obj.destroyed()) return;
  obj.markForDestruction();
  toDestroy_.push_back(&obj);
}

void World::keepAcrossLoads(GameObject& obj) { obj.keepAcrossLoads(); }

void World::runDestruction() {
  while (!toDestroy_.empty()) {
    std::vector<GameObject*> list = std::move(destroyScratch_);
    list.swap(toDestroy_);
    for (auto* g : list)
      if (g->lifeToken()) g->destroyTree(dead_);
    list.clear();
    destroyScratch_ = std::move(list);
  }
  lists_.compact();
  // Destroyed objects stay in memory, marked dead, until there are enough of them to be worth
  // closing up the lists for.
  if (!dead_.empty() && (dead_.size() >= 256 || dead_.size() * 4 >= objects_.size())) collectDead();
}

void World::collectDead() {
  // The lists are in creation order and the dead are mostly young: the pass starts at the oldest.
  uint64_t oldestObject = UINT64_MAX, oldestBehaviour = UINT64_MAX;
  for (GameObject* g : dead_) {
    oldestObject = std::min(oldestObject, g->id());
    for (auto& c : g->components()) oldestBehaviour = std::min(oldestBehaviour, c.behaviour->serial());
  }
  lists_.removeGone(oldestBehaviour);
  dead_.clear();
  // The objects are deleted in creation order, their behaviours first.
  std::vector<GameObject*> list = std::move(destroyScratch_);
  list.clear();
  auto first = std::lower_bound(objects_.begin(), objects_.end(), oldestObject,
                                [](const std::unique_ptr<GameObject>& o, uint64_t id) { return o->id() < id; });
  for (auto it = first; it != objects_.end(); ++it)
    if (!(*it)->lifeToken()) list.push_back(it->release());
  objects_.erase(std::remove(first, objects_.end(), nullptr), objects_.end());
  for (GameObject* d : list) d->dropComponents();
  for (GameObject* d : list) delete d;
  list.clear();
  destroyScratch_ = std::move(list);
}

// ---------------------------------------------------------------- lookup

GameObject* World::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy() && !o->destroyed() && o->tag() == tag) return o.get();
  return nullptr;
}

void World::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy() && !o->destroyed() && o->tag() == tag) out.push_back(o.get());
}

GameObject* World::findByName(std::string_view name) const {
  for (auto& o : objects_)
    if (o->lifeToken() && o->name() == name) return o.get();
  return nullptr;
}

Behaviour* World::findFirst(const TypeInfo& t, bool includeInactive) const {
  return lists_.findFirst(t, includeInactive);
}

// ---------------------------------------------------------------- scenes

void World::loadScene(std::string name) { pendingScene_ = std::move(name); }

bool World::loadSceneNow(const std::string& name) {
  if (!content_) {
    Log::error("cannot load scene " + name + ": no content");
    return false;
  }
  const ObjectTemplate* tree = nullptr;
  try {
    tree = &content_->scene(name);
  } catch (const LoadError& e) {
    Log::error(e.what());
    return false;
  }
  unloadScene();
  for (auto& s : systems_) s.system->onSceneUnloaded();
  sceneName_ = name;
  auto objs = tree->build(*this);
  content_->bindScene(name, objs);
  std::vector<GameObject*> roots;
  for (size_t i = 0; i < objs.size(); ++i)
    if (tree->objects()[i].parent < 0) roots.push_back(objs[i]);
  awaken(roots);
  return true;
}

void World::unloadScene() {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (o->lifeToken() && !o->transform().parent() && !o->keptAcrossLoads()) roots.push_back(o.get());
  for (auto* r : roots)
    if (r->lifeToken()) r->destroyTree(dead_);
  std::erase_if(toDestroy_, [](GameObject* g) { return !g->lifeToken(); });
  runDestruction();
  collectDead();  // the whole scene went: free it now
}

// ---------------------------------------------------------------- subsystems

void World::addSystem(std::unique_ptr<Subsystem> s, const void* key) {
  int pr = s->priority();
  auto it =
      std::find_if(systems_.begin(), systems_.end(), [&](auto& e) { return e.system->priority() > pr; });
  systems_.insert(it, SystemEntry{key, std::move(s)});
}

}  // namespace sw
