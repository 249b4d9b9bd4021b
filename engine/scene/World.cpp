#include "engine/scene/World.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneSource.h"

namespace sw {

World::World(SceneSource* content, uint64_t seed) : content_(content), random_(seed) {
  if (content_) layers_ = content_->layers();
}

World::~World() {
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineSlot& r = routines_[i];
    if (r.done || !r.h) continue;
    r.done = true;
    std::exchange(r.h, {}).destroy();  // the routine's locals go, and may reach the list
  }
  routines_.clear();
  // Behaviours may touch their objects while going; drop children before parents.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) (*it)->components_.clear();
  objects_.clear();
}

// ---------------------------------------------------------------- frame

void World::step(float rawDeltaTime) {
  if (rawDeltaTime < 0) rawDeltaTime = 0;
  clock_.frame_++;
  clock_.unscaledDelta_ = std::min(rawDeltaTime, Clock::kMaxDeltaTime);
  clock_.unscaledTime_ += rawDeltaTime;
  clock_.delta_ = clock_.unscaledDelta_ * clock_.timeScale_;
  clock_.time_ += clock_.delta_;
  firstCallOfFrame_ = calls_.nextId();

  for (auto& s : systems_) s.system->beginFrame();
  runStarts();

  clock_.physicsAccumulator_ += clock_.delta_;
  while (clock_.physicsAccumulator_ >= Clock::kFixedDeltaTime && clock_.delta_ > 0) {
    clock_.physicsAccumulator_ -= Clock::kFixedDeltaTime;
    clock_.inPhysics_ = true;
    forRunning(physicsPhase_, [](Behaviour& b) {
      if (!(b.unused_ & Behaviour::kPhysicsStep)) b.onPhysicsStep();
    });
    for (auto& s : systems_) s.system->physicsStep(Clock::kFixedDeltaTime);
    clock_.inPhysics_ = false;
  }

  forRunning(updatePhase_, [](Behaviour& b) {
    if (!(b.unused_ & Behaviour::kUpdate)) b.onUpdate();
  });
  runRoutines(WaitKind::Frame);
  // Named calls are timed: in a frame in which no game time passes none falls due, not even one
  // made with no delay.
  if (clock_.delta_ > 0) runInvokes();
  for (auto& s : systems_) s.system->update(clock_.delta_);
  forRunning(latePhase_, [](Behaviour& b) {
    if (!(b.unused_ & Behaviour::kLateUpdate)) b.onLateUpdate();
  });
  for (auto& s : systems_) s.system->lateUpdate(clock_.delta_);
  runRoutines(WaitKind::EndOfFrame);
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
  // Each phase lists the behaviours that have not shown they leave its moment unused. Most pooled
  // kinds use none of them, or are listed already.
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
      if (b->live_ && !b->dead_ && !(b->unused_ & p->moment))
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
  void* block = objectBlocks_.take();
  GameObject* made;
  try {
    made = new (block) GameObject(*this, std::move(name));
  } catch (...) {
    objectBlocks_.give(block);
    throw;
  }
  // The block is what plain new would give, so the owner may delete it as usual.
  GameObject& g = *objects_.emplace_back(std::unique_ptr<GameObject>(made));
  g.id_ = nextObjectId_++;
  if (behaviourCount > 0) {
    if (!spareBehaviourLists_.empty()) {
      g.components_ = std::move(spareBehaviourLists_.back());
      spareBehaviourLists_.pop_back();
    }
    g.components_.reserve(behaviourCount);
  }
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
  if (instantiateWatcher_) instantiateWatcher_(t, root);
  return root;
}

GameObject& World::instantiate(const ObjectTemplate& t, Vec3 position, Quat rotation, Transform* parent) {
  GameObject& root = buildRoot(*this, t, buildScratch_);
  if (parent) reparent(root.transform(), parent, false);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  awakenRoot(root);
  if (instantiateWatcher_) instantiateWatcher_(t, root);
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
  // visited only while it is still a child. Small families are copied to the stack.
  const auto& kids = o.transform().children();
  size_t count = kids.size();
  if (count == 0) return;
  const Transform* self = &o.transform();
  constexpr size_t kOnStack = 4;
  if (count <= kOnStack) {
    // Spelled out: a loop here becomes a call to memcpy for a word or two.
    const Transform* const* k = kids.data();
    const Transform* local[kOnStack] = {k[0], count > 1 ? k[1] : nullptr, count > 2 ? k[2] : nullptr,
                                        count > 3 ? k[3] : nullptr};
    for (size_t i = 0; i < count; ++i)
      if (local[i]->parent() == self && !visit(local[i]->gameObject())) return;
    return;
  }
  // Nested walks grow the shared stack: entries are read by position, never through a pointer.
  size_t first = walkStack_.size();
  walkStack_.insert(walkStack_.end(), kids.begin(), kids.end());
  for (size_t i = first; i < first + count; ++i)
    if (Transform* t = walkStack_[i]; t->parent() == self && !visit(t->gameObject())) break;
  walkStack_.resize(first);
}

void World::activate(GameObject& o) {
  o.activeInHierarchy_ = true;
  if (o.observer_) o.observer_(o.observerContext_, o.observerKey_, GameObject::Activity::Active);
  size_t n = o.components_.size();
  for (size_t i = 0; i < n && i < o.components_.size(); ++i) {
    if (!o.activeInHierarchy_) return;  // a step deactivated the object again
    Behaviour* b = o.behaviourAt(i);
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
    Behaviour* b = o.behaviourAt(i);
    if (b->live_) {
      b->live_ = false;
      if (!(b->unused_ & Behaviour::kDisable)) b->onDisable();
    }
    if (b->routineCount_) stopRoutines(*b);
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
      if (c->created_) c->onDestroy();
      stopRoutines(*c);
      cancelInvokes(*c);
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
      c->dead_ = true;
      c->live_ = false;
    }
    g->life_.reset();
  }
}

namespace {
// Destruction reaches memory nothing has touched since the objects were made: their behaviours,
// behaviour lists and life tokens. Asking for all of it first lets the misses overlap instead of
// coming one after another. Objects marked since are skipped: prefetching changes nothing else.
void prefetchTree(const GameObject& g, int stage) {
  if (stage == 0) {
    __builtin_prefetch(g.lifeToken().get());
    __builtin_prefetch(g.components().data());
  } else {
    for (auto& c : g.components()) __builtin_prefetch(c.get());
  }
  for (const Transform* c : g.transform().children()) prefetchTree(c->gameObject(), stage);
}
}  // namespace

void World::runDestruction() {
  while (!toDestroy_.empty()) {
    std::vector<GameObject*> list = std::move(destroyScratch_);
    list.swap(toDestroy_);
    for (int stage = 0; stage < 2; ++stage)
      for (auto* g : list)
        if (g->life_) prefetchTree(*g, stage);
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

namespace {
// Removes the entries at the given positions (ascending) from v, keeping the order of the rest.
template <class T>
void erasePositions(std::vector<T>& v, const std::vector<size_t>& at) {
  if (at.empty()) return;
  size_t out = at[0];
  for (size_t k = 0; k < at.size(); ++k) {
    size_t from = at[k] + 1, to = k + 1 < at.size() ? at[k + 1] : v.size();
    for (size_t i = from; i < to; ++i) v[out++] = std::move(v[i]);
  }
  v.resize(out);
}

// lower_bound over [first, last) that looks near `first` before it looks far: steps of 1, 3, 7...
// then a binary search of the last step. The dead mostly sit close together (an object and its
// children, copies made one after another), so this visits few of the living.
template <class It, class T, class Less>
It gallopLowerBound(It first, It last, const T& value, Less less) {
  size_t n = static_cast<size_t>(last - first);
  size_t lo = 0, hi = 1;
  while (hi <= n && less(first[hi - 1], value)) {
    lo = hi;
    hi = hi * 2 + 1;
  }
  return std::lower_bound(first + lo, first + std::min(hi, n), value, less);
}
}  // namespace

void World::collectDead() {
  // Both lists are in creation order, that is in order of object id and of behaviour serial, so
  // the dead are found by search without visiting the living.
  auto byId = [](GameObject* a, GameObject* b) { return a->id_ < b->id_; };
  if (!std::is_sorted(dead_.begin(), dead_.end(), byId)) std::sort(dead_.begin(), dead_.end(), byId);
  std::vector<Behaviour*>& deadBehaviours = deadBehaviourScratch_;
  deadBehaviours.clear();
  for (GameObject* g : dead_)
    for (auto& c : g->components_) deadBehaviours.push_back(c.get());
  // A behaviour added to an older object has a later serial than those of younger objects.
  auto bySerial = [](Behaviour* a, Behaviour* b) { return a->serial_ < b->serial_; };
  if (!std::is_sorted(deadBehaviours.begin(), deadBehaviours.end(), bySerial))
    std::sort(deadBehaviours.begin(), deadBehaviours.end(), bySerial);
  std::vector<size_t>& at = positionScratch_;
  at.clear();
  auto from = behaviours_.begin();
  for (Behaviour* b : deadBehaviours) {
    from = gallopLowerBound(from, behaviours_.end(), b->serial_,
                            [](Behaviour* x, uint64_t s) { return x->serial_ < s; });
    if (from != behaviours_.end() && *from == b)
      at.push_back(static_cast<size_t>(from++ - behaviours_.begin()));
  }
  erasePositions(behaviours_, at);
  deadBehaviours.clear();
  pendingStart_.erase(
      std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](Behaviour* b) { return b->dead_; }),
      pendingStart_.end());
  // The objects are deleted in creation order, children with their parents.
  at.clear();
  auto next = objects_.begin();
  for (GameObject* g : dead_) {
    next = gallopLowerBound(next, objects_.end(), g->id_,
                            [](const std::unique_ptr<GameObject>& o, uint64_t id) { return o->id_ < id; });
    if (next != objects_.end() && next->get() == g)
      at.push_back(static_cast<size_t>(next++ - objects_.begin()));
  }
  dead_.clear();
  std::vector<GameObject*> gone = std::move(destroyScratch_);
  gone.clear();
  for (size_t i : at) gone.push_back(objects_[i].release());
  erasePositions(objects_, at);
  for (GameObject* d : gone) d->components_.clear();
  for (GameObject* d : gone) releaseObject(d);
  gone.clear();
  destroyScratch_ = std::move(gone);
}

void World::releaseObject(GameObject* g) {
  // Behaviour lists that grew are kept with their storage for the next objects; the spares are capped so
  // that a scene's worth of objects going at once does not stay held.
  constexpr size_t kSpareLists = 1024;
  if (g->components_.capacity() > 0 && spareBehaviourLists_.size() < kSpareLists)
    spareBehaviourLists_.push_back(std::move(g->components_));
  g->~GameObject();
  objectBlocks_.give(g);
}

// ---------------------------------------------------------------- lookup

bool World::findable(const GameObject& o) const {
  if (o.activeInHierarchy_) return true;
  // While a scene comes to life, objects its data holds active count before their turn comes.
  if (!awakeningScene_ || !o.born_) return false;
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

GameObject* World::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->destroyMarked_ && o->tag_ == tag && findable(*o)) return o.get();
  return nullptr;
}

void World::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (auto& o : objects_)
    if (!o->destroyMarked_ && o->tag_ == tag && findable(*o)) out.push_back(o.get());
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
  bool outer = awakeningScene_;
  awakeningScene_ = true;
  awaken(roots);
  awakeningScene_ = outer;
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

// ---------------------------------------------------------------- routines

RoutineHandle World::startRoutine(Behaviour& owner, Routine r) {
  if (!r.valid()) return {};
  if (!owner.object_->activeInHierarchy_) {
    Log::warning("routine not started: " + owner.object_->name() + " is inactive");
    return {};
  }
  RoutineSlot& s = routines_.emplace_back();
  s.id = nextRoutineId_++;
  s.owner = &owner;
  s.h = r.release();
  owner.routineCount_++;
  RoutineHandle handle{s.id};
  resumeRoutine(routines_.size() - 1);
  return handle;
}

void World::resumeRoutine(size_t index) {
  Routine::Handle h = routines_[index].h;
  routines_[index].running = true;
  h.resume();
  RoutineSlot& s = routines_[index];  // the routine may have started others
  s.running = false;
  if (h.done() || s.stopRequested) {
    s.h = {};
    s.done = true;
    s.owner->routineCount_--;
    routinesEnded_ = true;
    h.destroy();  // last: the routine's locals go, and may reach the list
    return;
  }
  auto& p = h.promise();
  s.wait = p.wait;
  s.frame = clock_.frame_;
  if (p.wait == WaitKind::Seconds) s.resumeAt = clock_.time_ + p.seconds;
}

void World::runRoutines(WaitKind phase) {
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    const RoutineSlot& s = routines_[i];
    if (s.done || s.running) continue;
    bool due = false;
    if (phase == WaitKind::EndOfFrame) {
      due = s.wait == WaitKind::EndOfFrame;
    } else if (s.frame < clock_.frame_) {
      // A timed wait, one of 0 seconds too, ends only in a frame in which game time passes.
      due = s.wait == WaitKind::Frame ||
            (s.wait == WaitKind::Seconds && clock_.delta_ > 0 && clock_.time_ >= s.resumeAt);
    }
    if (due) resumeRoutine(i);
  }
  if (!routinesEnded_) return;
  routinesEnded_ = false;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const RoutineSlot& r) { return r.done && !r.running; }),
                  routines_.end());
}

void World::endRoutine(size_t index) {
  RoutineSlot& r = routines_[index];
  if (r.running) {
    r.stopRequested = true;  // it ends when it next suspends
    return;
  }
  Routine::Handle h = std::exchange(r.h, {});
  r.done = true;
  r.owner->routineCount_--;
  routinesEnded_ = true;
  h.destroy();  // last: the routine's locals go, and may reach the list
}

void World::stopRoutine(Behaviour& owner, RoutineHandle h) {
  if (owner.routineCount_ == 0) return;
  for (size_t i = 0, n = routines_.size(); i < n; ++i) {
    const RoutineSlot& r = routines_[i];
    if (r.id == h.id && r.owner == &owner && !r.done && !r.stopRequested) endRoutine(i);
  }
}

void World::stopRoutines(Behaviour& owner) {
  if (owner.routineCount_ == 0) return;
  for (size_t i = 0, n = routines_.size(); i < n; ++i) {
    const RoutineSlot& r = routines_[i];
    if (r.owner == &owner && !r.done && !r.stopRequested) endRoutine(i);
  }
}

// ---------------------------------------------------------------- named calls

void World::invoke(Behaviour& owner, std::string_view method, float delay, float rate, bool repeat) {
  // Pooled objects ask for the same operation of the same kind over and over: remember the last.
  const TypeInfo& type = owner.type();
  const MethodInfo* m = lastCallMethod_;
  if (&type != lastCallType_ || method != lastCallName_) {
    m = type.findMethod(method, ArgKind::None);
    if (!m) {
      Log::warning("named call " + std::string(method) + " is not an operation of " + type.name);
      return;
    }
    lastCallType_ = &type;
    lastCallName_ = method;
    lastCallMethod_ = m;
  }
  calls_.schedule(owner, *m, clock_.time_, delay, rate, repeat);
}

void World::runInvokes() {
  // Take every call due this frame first, so that calls scheduled by them wait for a later frame.
  std::vector<NamedCalls::Ticket> due = std::move(dueCalls_);
  due.clear();
  calls_.takeDue(clock_.time_, firstCallOfFrame_, due);
  static const CallArg kNoArg{};
  // Each call's owner and object are cold in a crowded level, and each link of the chain from the
  // record to the object's parts waits on the one before: start on them some calls ahead, one link
  // every few calls.
  constexpr size_t kGap = 3;
  auto ownerAt = [&](size_t i) -> Behaviour* {
    NamedCalls::Call* c = i < due.size() ? calls_.find(due[i]) : nullptr;
    return c ? c->owner : nullptr;
  };
  for (size_t i = 0; i < due.size(); ++i) {
    if (Behaviour* b = ownerAt(i + 4 * kGap)) __builtin_prefetch(b);
    if (Behaviour* b = ownerAt(i + 3 * kGap)) b->gameObject().prefetchSelf();
    if (Behaviour* b = ownerAt(i + 2 * kGap)) b->gameObject().prefetchParts();
    if (Behaviour* b = ownerAt(i + kGap)) b->gameObject().prefetchChildParts();
    const auto& t = due[i];
    NamedCalls::Call* c = calls_.find(t);
    if (!c) continue;  // cancelled by an earlier call
    Behaviour* owner = c->owner;
    const MethodInfo* method = c->method;
    if (c->repeat)
      c->due = c->rate > 0 ? c->due + c->rate : clock_.time_;
    else
      calls_.release(t.slot);
    method->call(static_cast<void*>(owner), kNoArg);
  }
  for (const auto& t : due)
    if (NamedCalls::Call* c = calls_.find(t); c && !c->queued) calls_.requeue(t.slot);
  dueCalls_ = std::move(due);
}

void World::cancelInvokes(Behaviour& owner) {
  if (owner.firstCall_ != NamedCalls::kNone) calls_.cancelAll(owner);
}

bool World::isInvoking(const Behaviour& owner) const { return owner.firstCall_ != NamedCalls::kNone; }

}  // namespace sw
