/*
 * Owns an object's behaviours and carries activity and destruction through its tree. An object is
 * active when its own switch is on and its parent is active; refreshActivity compares that with
 * the current state and calls activate or deactivate on a difference. Steps run game code that may
 * switch objects, add behaviours or re-parent children in the middle of a walk, so the walks use
 * indexes, copies and repeated checks.
 */
#include "engine/scene/GameObject.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"

namespace sw {

GameObject::GameObject(World& world, std::string name, uint64_t id)
    : world_(&world), id_(id), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Done while the object's members still exist, so a behaviour's destructor can still reach its
  // object.
  dropComponents();
  notify(Activity::Gone);
}

void GameObject::dropComponents() {
  for (const Component& c : components_) delete c.behaviour;
  components_.clear();
}

void GameObject::setTag(std::string t) {
  if (t == tag_) return;
  // The old tag is kept because retagged needs it, and by then the object already carries the new
  // one.
  std::string from = std::exchange(tag_, std::move(t));
  world_->sceneObjects().retagged(*this, from);
  notify(Activity::Retagged);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActivity();
}

// ---------------------------------------------------------------- behaviours

Behaviour* GameObject::getComponent(const TypeInfo& t) const {
  for (const Component& c : components_)
    if (c.type->isA(t)) return c.behaviour;
  return nullptr;
}

Behaviour* GameObject::getComponentInChildren(const TypeInfo& t, bool includeInactive) const {
  // Before birth the activity flag says nothing yet, so an unborn tree is searched whole.
  if (!includeInactive && born_ && !activeInHierarchy_) return nullptr;
  if (auto* c = getComponent(t)) return c;
  for (auto* ch : transform_.children())
    if (auto* c = ch->gameObject().getComponentInChildren(t, includeInactive)) return c;
  return nullptr;
}

Behaviour* GameObject::getComponentInParent(const TypeInfo& t) const {
  // The search starts at this object itself and ignores activity.
  for (const Transform* p = &transform_; p; p = p->parent())
    if (auto* c = p->gameObject().getComponent(t)) return c;
  return nullptr;
}

Behaviour& GameObject::addComponent(std::unique_ptr<Behaviour> b) {
  Behaviour& ref = *b;
  components_.push_back({&ref.type(), &ref});
  // Released after the push, so the pointer still has an owner if growing the list throws; from
  // here dropComponents deletes it.
  b.release();
  // The object and serial must be in place before wake, whose steps use the object and whose lists
  // sort by serial.
  ref.attach(*this, world_->behaviourLists().adopt(ref));
  if (activeInHierarchy_) ref.wake();
  return ref;
}

// ---------------------------------------------------------------- activity

void GameObject::markBorn() {
  born_ = true;
  for (auto* c : transform_.children()) c->gameObject().markBorn();
}

void GameObject::refreshActivity() {
  // Until birth, setActive just records the switch and no steps run.
  if (!born_) return;
  const Transform* p = transform_.parent();
  bool should = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (should && !activeInHierarchy_)
    activate();
  else if (!should && activeInHierarchy_)
    deactivate();
}

template <class F>
void GameObject::forChildren(F visit) {
  // Steps may re-parent the children: each is visited only while it is still one.
  SmallVector<Transform*, 8> kids(transform_.children().begin(), transform_.children().end());
  // A visit that returns false ends the walk.
  for (Transform* t : kids)
    if (t->parent() == &transform_ && !visit(t->gameObject())) return;
}

void GameObject::activate() {
  // Set before any step, so that a step calling setActive(false) is seen as a change and runs
  // deactivate at once.
  activeInHierarchy_ = true;
  notify(Activity::Active);
  // Behaviours added by a step lie beyond this count; addComponent has already woken them.
  size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    if (!activeInHierarchy_) return;  // a step deactivated the object again
    // False means the creation step left the object inactive, so the rest of the tree must not
    // wake.
    if (!components_[i].behaviour->wake()) return;
  }
  forChildren([&](GameObject& g) {
    if (!activeInHierarchy_) return false;
    // A child switched off itself stays off with its whole subtree; one that a step already
    // activated is skipped.
    if (g.activeSelf_ && !g.activeInHierarchy_) g.activate();
    return true;
  });
}

void GameObject::deactivate() {
  activeInHierarchy_ = false;
  notify(Activity::Inactive);
  size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) components_[i].behaviour->sleep();
  forChildren([&](GameObject& g) {
    if (g.activeInHierarchy_) g.deactivate();
    return true;
  });
}

// ---------------------------------------------------------------- destruction

void GameObject::markForDestruction() {
  destroyMarked_ = true;
  for (auto* c : transform_.children()) c->gameObject().markForDestruction();
}

void GameObject::destroyTree(std::vector<GameObject*>& dead) {
  // The whole tree gets its disabling steps before any destruction step runs.
  if (activeInHierarchy_) deactivate();
  // The list may already hold other trees, so this one is the range from first to end.
  size_t first = dead.size();
  auto collect = [&](auto& self, GameObject& g) -> void {
    // Children go in before their parent: A with children B and C gives B, C, A.
    for (auto* c : g.transform_.children()) self(self, c->gameObject());
    dead.push_back(&g);
  };
  collect(collect, *this);
  size_t end = dead.size();
  for (size_t i = first; i < end; ++i) {
    GameObject* g = dead[i];
    g->destroyMarked_ = true;
    // The size is read again each time, since a destruction step may add a behaviour, which then
    // gets its own destroyStep.
    for (size_t k = 0; k < g->components_.size(); ++k) g->components_[k].behaviour->destroyStep();
  }
  // Detached after the steps, which can therefore still reach the parent.
  transform_.detach();
  for (size_t i = first; i < end; ++i) {
    GameObject* g = dead[i];
    // Burying waits until every step in the tree has run, so during them no member of this tree
    // counts as dead yet.
    for (const Component& c : g->components_) c.behaviour->bury();
    // Weak copies of the life token expire here, and BehaviourLists::removeGone goes by its
    // absence. The object itself stays in the list for the caller.
    g->life_.reset();
  }
}

// Scene objects are reflected too, so that level data can call SetActive on them.
TypeInfo& GameObject::staticType() {
  // Built and registered once, on the first call, and kept for the whole run.
  static TypeInfo& info = []() -> TypeInfo& {
    auto* t = new TypeInfo();
    t->name = "GameObject";
    t->kind = TypeKind::Object;
    MethodInfo m;
    m.name = "SetActive";
    m.arg = ArgKind::Bool;
    m.call = [](void* self, const CallArg& a) { static_cast<GameObject*>(self)->setActive(a.b); };
    t->methods.push_back(std::move(m));
    TypeRegistry::add(t);
    return *t;
  }();
  return info;
}

// Forces that first call at program start, so level data can find the type by name.
[[maybe_unused]] static const TypeInfo& swRegisteredGameObject = GameObject::staticType();

}  // namespace sw
