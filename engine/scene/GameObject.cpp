#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"

namespace sw {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() {
  if (observer_) observer_(observerContext_, observerKey_, Activity::Gone);
}

void GameObject::setTag(std::string t) { tag_ = std::move(t); }

void GameObject::setActive(bool active) { world_->setActive(*this, active); }

namespace {
void fetch(const void* p) { __builtin_prefetch(p, 1, 3); }
void fetchRange(const void* p, size_t bytes) {
  auto* c = static_cast<const char*>(p);
  for (size_t at = 0; at < bytes; at += 64) fetch(c + at);
  fetch(c + bytes - 1);
}
constexpr size_t kFetchedEntries = 4;
}  // namespace

void GameObject::prefetchActivity(int stage) const {
  auto at = [this](const void* p) {
    return reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(this);
  };
  if (stage == 0) {
    // The fields up to the lookup cache: activity, behaviours, observer and transform. Only
    // addresses: nothing of the object is read yet.
    fetchRange(this, at(&quickTypes_));
    return;
  }
  const auto& kids = transform_.children_;
  size_t nc = std::min(components_.size(), kFetchedEntries), nk = std::min(kids.size(), kFetchedEntries);
  if (stage == 1) {
    if (nc) fetch(components_.data());
    if (nk) fetch(kids.data());
  } else if (stage == 2) {
    // A behaviour's own flags and its first fields.
    for (size_t i = 0; i < nc; ++i) fetchRange(components_[i].get(), 96);
    // Every transform sits at the same place in its object: the child's fields are found from its
    // transform's address without reading the child.
    for (size_t i = 0; i < nk; ++i)
      fetchRange(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(kids[i]) - at(&transform_)),
                 at(&quickTypes_));
  } else {
    for (size_t i = 0; i < nk; ++i) kids[i]->owner_->prefetchActivity(stage - 2);
  }
}

Behaviour* GameObject::getComponent(const TypeInfo& t) const {
  size_t n = components_.size();
  if (lastLookup_ == &t) {
    if (!(lastAnswer_ & kMissing) && lastAnswer_ < n) return components_[lastAnswer_].get();
    if (lastAnswer_ == (kMissing | n)) return nullptr;
  }
  size_t quick = n < kQuickTypes ? n : kQuickTypes;
  size_t i = 0;
  for (; i < quick; ++i)
    if (quickTypes_[i]->isA(t)) break;
  if (i == quick)
    for (; i < n; ++i)
      if (components_[i]->type().isA(t)) break;
  lastLookup_ = &t;
  lastAnswer_ = static_cast<uint32_t>(i == n ? (kMissing | n) : i);
  return i == n ? nullptr : components_[i].get();
}

Behaviour* GameObject::getComponentInChildren(const TypeInfo& t, bool includeInactive) const {
  if (!includeInactive && born_ && !activeInHierarchy_) return nullptr;
  if (auto* c = getComponent(t)) return c;
  for (auto* ch : transform_.children())
    if (auto* c = ch->gameObject().getComponentInChildren(t, includeInactive)) return c;
  return nullptr;
}

Behaviour* GameObject::getComponentInParent(const TypeInfo& t) const {
  for (const Transform* p = &transform_; p; p = p->parent())
    if (auto* c = p->gameObject().getComponent(t)) return c;
  return nullptr;
}

Behaviour& GameObject::addComponent(std::unique_ptr<Behaviour> b) {
  Behaviour& ref = *b;
  if (components_.size() < kQuickTypes) quickTypes_[components_.size()] = &ref.type();
  components_.push_back(std::move(b));
  world_->attachComponent(*this, ref);
  return ref;
}

// Scene objects are reflected too, so that level data can call SetActive on them.
TypeInfo& GameObject::staticType() {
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

[[maybe_unused]] static const TypeInfo& swRegisteredGameObject = GameObject::staticType();

}  // namespace sw
