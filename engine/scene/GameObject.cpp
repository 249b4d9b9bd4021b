#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"

namespace sw {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() {
  dropComponents();
  if (observer_) observer_(observerContext_, observerKey_, Activity::Gone);
}

void GameObject::dropComponents() {
  for (const Component& c : components_) delete c.behaviour;
  components_.clear();
}

void GameObject::setTag(std::string t) {
  if (t == tag_) return;
  tag_ = std::move(t);
  if (observer_) observer_(observerContext_, observerKey_, Activity::Retagged);
}

void GameObject::setActive(bool active) { world_->setActive(*this, active); }

Behaviour* GameObject::getComponent(const TypeInfo& t) const {
  for (const Component& c : components_)
    if (c.type->isA(t)) return c.behaviour;
  return nullptr;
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
  components_.push_back({&ref.type(), &ref});
  b.release();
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
