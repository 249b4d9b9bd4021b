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

void GameObject::setTag(std::string t) {
  if (t == tag_) return;
  tag_ = std::move(t);
  if (observer_) observer_(observerContext_, observerKey_, Activity::Retagged);
}

void GameObject::setActive(bool active) { world_->setActive(*this, active); }

Behaviour* GameObject::getComponent(const TypeInfo& t) const {
  size_t n = components_.size();
  if (lastLookup_ == &t) {
    if (!(lastAnswer_ & kMissing) && lastAnswer_ < n) return behaviourAt(lastAnswer_);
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
  return i == n ? nullptr : behaviourAt(i);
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
  if (components_.size() < kFirstBehaviours) firstBehaviours_[components_.size()] = &ref;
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
