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
  runStarts();

  while (clock_.beginPhysicsStep()) {
    forRunning(physicsPhase_, [](Behaviour& b) { b.onPhysicsStep(); });
    for (auto& s : systems_) s.system->physicsStep(Clock::kFixedDeltaTime);
    clock_.endPhysicsStep();
  }

  forRunning(updatePhase_, [](Behaviour& b) { b.onUpdate(); });
  routines_.run(WaitKind::Frame);
  calls_.runDue();
  for (auto& s : systems_) s.system->update(clock_.frameDeltaTime());
  forRunning(latePhase_, [](Behaviour& b) { b.onLateUpdate(); });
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

template <class F>
void World::forRunning(Phase& phase, F f) {
  auto& list = phase.list;
  if (phase.unsorted) {
    // Only the entries appended since the last walk can be out of place: sort them and merge.
    auto bySerial = [](Behaviour* a, Behaviour* b) { return a->serial_ < b->serial_; };
    auto tail = list.begin() + static_cast<std::ptrdiff_t>(phase.sorted);
    std::sort(tail, list.end(), bySerial);
    mergeScratch_.resize(list.size());
    std::merge(list.begin(), tail, tail, list.end(), mergeScratch_.begin(), bySerial);
    list.swap(mergeScratch_);
    phase.unsorted = false;
  }
  phase.sorted = list.size();
  // Behaviours that join during the walk wait for the next phase.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = list[i]; b->live_) f(*b);
}

void World::markRunning(Behaviour& b) {
  // Each phase lists the behaviours whose kind uses its moment. Most pooled kinds use none of them,
  // or are listed already.
  constexpr uint8_t kMoments = Behaviour::kPhysicsStep | Behaviour::kUpdate | Behaviour::kLateUpdate;
  if (((b.unused_ | b.inPhases_) & kMoments) == kMoments) return;
  for (Phase* p : {&physicsPhase_, &updatePhase_, &latePhase_}) {
    if ((b.unused_ & p->moment) || (b.inPhases_ & p->moment)) continue;
    b.inPhases_ |= p->moment;
    if (!p->list.empty() && p->list.back()->serial_ > b.serial_) p->unsorted = true;
    p->list.push_back(&b);
  }
}

void World::compactRunning() {
  for (Phase* p : {&physicsPhase_, &updatePhase_, &latePhase_}) {
    auto& list = p->list;
    size_t out = 0, sorted = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      Behaviour* b = list[i];
      if (b->live_ && !b->dead_)
        list[out++] = b;
      else
        b->inPhases_ &= static_cast<uint8_t>(~p->moment);
      if (i + 1 == p->sorted) sorted = out;
    }
    list.resize(out);
    // Closing up keeps the order; entries appended since the last walk may still be out of it.
    p->sorted = p->unsorted ? sorted : out;
  }
}

void World::runStarts() {
  std::vector<Behaviour*> list = std::move(startScratch_);
  list.swap(pendingStart_);
  pendingStart_.clear();
  auto bySerial = [](Behaviour* a, Behaviour* b) { return a->serial_ < b->serial_; };
  // Usually already in order: behaviours mostly come to life in the order they were made.
  if (!std::is_sorted(list.begin(), list.end(), bySerial)) std::sort(list.begin(), list.end(), bySerial);
  for (auto* b : list) {
    b->pendingStart_ = false;
    if (b->live_ && !b->started_) {
      b->started_ = true;
      b->onStart();
      if (b->live_) markRunning(*b);
    }
  }
  list.clear();
  startScratch_ = std::move(list);
}

// ---------------------------------------------------------------- objects

GameObject& World::makeObject(std::string name, size_t behaviourCount, Transform* parent) {
  GameObject& g = *objects_.emplace_back(std::make_unique<GameObject>(*this, std::move(name)));
  g.id_ = nextObjectId_++;
  g.components_.reserve(behaviourCount);
  if (parent) {
    // Neither is alive yet: nothing to walk, and no world placement to keep.
    g.transform_.parent_ = parent;
    parent->children_.push_back(&g.transform_);
  }
  return g;
}

GameObject& World::createObject(std::string name, Transform* parent) {
  GameObject& g = makeObject(std::move(name));
  if (parent) reparent(g.transform(), parent, false);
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
  if (parent) reparent(root.transform(), parent, false);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  awakenRoot(root);
  return root;
}

void World::markBorn(GameObject& g) {
  g.born_ = true;
  for (auto* c : g.transform().children()) markBorn(c->gameObject());
}

void World::awaken(const std::vector<GameObject*>& roots) {
  for (auto* r : roots) markBorn(*r);
  for (auto* r : roots) {
    Transform* p = r->transform().parent();
    bool parentActive = !p || p->gameObject().activeInHierarchy_;
    if (r->activeSelf_ && parentActive && !r->activeInHierarchy_) activate(*r);
  }
}

void World::awakenRoot(GameObject& root) {
  markBorn(root);
  Transform* p = root.transform().parent();
  bool parentActive = !p || p->gameObject().activeInHierarchy_;
  if (root.activeSelf_ && parentActive && !root.activeInHierarchy_) activate(root);
}

template <class F>
void World::forChildren(GameObject& o, F visit) {
  // The children as they were when the walk reached them: steps may re-parent them, so each is
  // visited only while it is still a child.
  const Transform* self = &o.transform();
  SmallVector<Transform*, 8> kids(self->children().begin(), self->children().end());
  for (Transform* t : kids)
    if (t->parent() == self && !visit(t->gameObject())) return;
}

void World::activate(GameObject& o) {
  o.activeInHierarchy_ = true;
  if (o.observer_) o.observer_(o.observerContext_, o.observerKey_, GameObject::Activity::Active);
  size_t n = o.components_.size();
  for (size_t i = 0; i < n && i < o.components_.size(); ++i) {
    if (!o.activeInHierarchy_) return;  // a step deactivated the object again
    Behaviour* b = o.components_[i].behaviour;
    if (!b->created_) {
      b->created_ = true;
      b->onCreate();
      if (!o.activeInHierarchy_) return;
    }
    if (b->enabled_ && !b->live_) {
      b->live_ = true;
      if (b->started_) {
        markRunning(*b);
      } else if (!b->pendingStart_) {
        b->pendingStart_ = true;
        pendingStart_.push_back(b);
      }
      b->onEnable();
    }
  }
  forChildren(o, [&](GameObject& g) {
    if (!o.activeInHierarchy_) return false;
    if (g.activeSelf_ && !g.activeInHierarchy_) activate(g);
    return true;
  });
}

void World::deactivate(GameObject& o) {
  o.activeInHierarchy_ = false;
  if (o.observer_) o.observer_(o.observerContext_, o.observerKey_, GameObject::Activity::Inactive);
  size_t n = o.components_.size();
  for (size_t i = 0; i < n && i < o.components_.size(); ++i) {
    Behaviour* b = o.components_[i].behaviour;
    if (b->live_) {
      b->live_ = false;
      if (!(b->unused_ & Behaviour::kDisable)) b->onDisable();
    }
    b->stopAllRoutines();
  }
  forChildren(o, [&](GameObject& g) {
    if (g.activeInHierarchy_) deactivate(g);
    return true;
  });
}

void World::setActive(GameObject& obj, bool active) {
  if (obj.activeSelf_ == active) return;
  obj.activeSelf_ = active;
  if (!obj.born_) return;
  Transform* p = obj.transform().parent();
  bool parentActive = !p || p->gameObject().activeInHierarchy_;
  if (active && parentActive && !obj.activeInHierarchy_)
    activate(obj);
  else if (!active && obj.activeInHierarchy_)
    deactivate(obj);
}

void World::setEnabled(Behaviour& b, bool enabled) {
  if (b.enabled_ == enabled) return;
  b.enabled_ = enabled;
  GameObject& o = *b.object_;
  if (!o.born_ || !o.activeInHierarchy_) return;
  if (enabled && !b.live_) {
    b.live_ = true;
    if (b.started_) {
      markRunning(b);
    } else if (!b.pendingStart_) {
      b.pendingStart_ = true;
      pendingStart_.push_back(&b);
    }
    b.onEnable();
  } else if (!enabled && b.live_) {
    b.live_ = false;
    b.onDisable();
  }
}

void World::attachComponent(GameObject& obj, Behaviour& b) {
  b.object_ = &obj;
  b.serial_ = nextSerial_++;
  behaviours_.push_back(&b);
  if (obj.born_ && obj.activeInHierarchy_) {
    b.created_ = true;
    b.onCreate();
    if (b.enabled_ && obj.activeInHierarchy_ && !b.live_) {
      b.live_ = true;
      b.pendingStart_ = true;
      pendingStart_.push_back(&b);
      b.onEnable();
    }
  }
}

void World::reparent(Transform& t, Transform* parent, bool keepWorld) {
  if (t.parent_ == parent) return;
  if (parent && parent->isChildOf(t)) {
    Log::warning("cannot make " + t.gameObject().name() + " a child of its own descendant");
    return;
  }
  Vec3 wp = t.position();
  Quat wr = t.rotation();
  Vec3 ws = t.lossyScale();
  if (t.parent_) {
    auto& sib = t.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
  }
  t.parent_ = parent;
  if (parent) parent->children_.push_back(&t);
  if (keepWorld) {
    t.setPosition(wp);
    t.setRotation(wr);
    if (parent) {
      Vec3 ps = parent->lossyScale();
      auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
      t.localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    } else {
      t.localScale_ = ws;
    }
  }
  GameObject& g = t.gameObject();
  if (!g.born_) return;
  bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
  bool should = g.activeSelf_ && parentActive;
  if (should && !g.activeInHierarchy_)
    activate(g);
  else if (!should && g.activeInHierarchy_)
    deactivate(g);
}

void World::destroy(GameObject& obj) {
  if (obj.destroyMarked_) return;
  auto mark = [](auto& self, GameObject& g) -> void {
    g.destroyMarked_ = true;
    for (auto* c : g.transform().children()) self(self, c->gameObject());
  };
  mark(mark, obj);
  toDestroy_.push_back(&obj);
}

void World::keepAcrossLoads(GameObject& obj) { obj.transform().root()->gameObject().keptAcrossLoads_ = true; }

void World::destroyNow(GameObject& obj) {
  if (obj.activeInHierarchy_) deactivate(obj);
  // Destruction steps, children first. The objects join the dead list in that order.
  size_t first = dead_.size();
  auto collect = [&](auto& self, GameObject& g) -> void {
    for (auto* c : g.transform().children()) self(self, c->gameObject());
    dead_.push_back(&g);
  };
  collect(collect, obj);
  size_t end = dead_.size();
  for (size_t i = first; i < end; ++i) {
    GameObject* g = dead_[i];
    g->destroyMarked_ = true;
    for (auto& c : g->components_) {
      Behaviour& b = *c.behaviour;
      if (b.created_) b.onDestroy();
      b.stopAllRoutines();
      b.cancelInvoke();
    }
  }
  if (auto* p = obj.transform().parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &obj.transform()), sib.end());
    obj.transform().parent_ = nullptr;
  }
  for (size_t i = first; i < end; ++i) {
    GameObject* g = dead_[i];
    for (auto& c : g->components_) {
      c.behaviour->dead_ = true;
      c.behaviour->live_ = false;
    }
    g->life_.reset();
  }
}

void World::runDestruction() {
  while (!toDestroy_.empty()) {
    std::vector<GameObject*> list = std::move(destroyScratch_);
    list.swap(toDestroy_);
    for (auto* g : list)
      if (g->life_) destroyNow(*g);
    list.clear();
    destroyScratch_ = std::move(list);
  }
  compactRunning();
  // Destroyed objects stay in memory, marked dead, until there are enough of them to be worth
  // closing up the lists for.
  if (!dead_.empty() && (dead_.size() >= 256 || dead_.size() * 4 >= objects_.size())) collectDead();
}

void World::collectDead() {
  // The lists are in creation order and the dead are mostly young: the passes start at the oldest
  // dead object and the oldest of their behaviours. A behaviour goes with its object, also one
  // added to it after it was destroyed.
  uint64_t oldestObject = UINT64_MAX, oldestBehaviour = UINT64_MAX;
  for (GameObject* g : dead_) {
    oldestObject = std::min(oldestObject, g->id_);
    for (auto& c : g->components_) oldestBehaviour = std::min(oldestBehaviour, c.behaviour->serial_);
  }
  auto gone = [](Behaviour* b) { return !b->gameObject().lifeToken(); };
  auto from = std::lower_bound(behaviours_.begin(), behaviours_.end(), oldestBehaviour,
                               [](Behaviour* b, uint64_t s) { return b->serial_ < s; });
  behaviours_.erase(std::remove_if(from, behaviours_.end(), gone), behaviours_.end());
  std::erase_if(pendingStart_, gone);
  dead_.clear();
  // The objects are deleted in creation order, their behaviours first.
  std::vector<GameObject*> list = std::move(destroyScratch_);
  list.clear();
  auto first = std::lower_bound(objects_.begin(), objects_.end(), oldestObject,
                                [](const std::unique_ptr<GameObject>& o, uint64_t id) { return o->id_ < id; });
  for (auto it = first; it != objects_.end(); ++it)
    if (!(*it)->life_) list.push_back(it->release());
  objects_.erase(std::remove(first, objects_.end(), nullptr), objects_.end());
  for (GameObject* d : list) d->dropComponents();
  for (GameObject* d : list) delete d;
  list.clear();
  destroyScratch_ = std::move(list);
}

// ---------------------------------------------------------------- lookup

GameObject* World::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyMarked_ && o->tag_ == tag) return o.get();
  return nullptr;
}

void World::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyMarked_ && o->tag_ == tag) out.push_back(o.get());
}

GameObject* World::findByName(std::string_view name) const {
  for (auto& o : objects_)
    if (o->life_ && o->name_ == name) return o.get();
  return nullptr;
}

Behaviour* World::findFirst(const TypeInfo& t, bool includeInactive) const {
  for (auto* b : behaviours_)
    if (b && !b->dead_ && b->type().isA(t) && (includeInactive || b->object_->activeInHierarchy_)) return b;
  return nullptr;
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
    if (o->life_ && !o->transform().parent() && !o->keptAcrossLoads_) roots.push_back(o.get());
  for (auto* r : roots)
    if (r->life_) destroyNow(*r);
  toDestroy_.erase(
      std::remove_if(toDestroy_.begin(), toDestroy_.end(), [](GameObject* g) { return !g->life_; }),
      toDestroy_.end());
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
