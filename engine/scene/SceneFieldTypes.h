#pragma once
// Readers of scene kinds as fields and as arguments of calls by name: scene objects, transforms,
// behaviours (by a path to their object), layer masks (by layer names) and object templates (by
// name).

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneRef.h"

namespace sw {

class ObjectTemplate;

// A path to an object of the same scene or template; null for none. Checks that the object
// carries a `component` when one is given.
Applier parseObjectPath(const json& j, ParseContext& ctx, const TypeInfo* component,
                        std::function<void(void*, GameObject*)> assign);
// For a SceneRef: the anchor that stands for the object at the path `j` from outside its scene,
// or null where the path is to be resolved within the tree being parsed.
std::shared_ptr<SceneAnchor> parseSceneAnchor(const json& j, ParseContext& ctx);

// `Holder` is the field's type (a pointer or a Ref); `Target` picks what of the object it holds.
template <class Holder, class Target>
class ObjectPathFieldType : public FieldType {
 public:
  std::string describe() const override {
    const TypeInfo* c = Target::component();
    return c ? "a path to a scene object with a " + c->name : "a path to a scene object";
  }
  Applier parse(const json& j, ParseContext& ctx) const override {
    return parseObjectPath(j, ctx, Target::component(), [](void* f, GameObject* o) {
      *static_cast<Holder*>(f) = o ? Target::of(*o) : nullptr;
    });
  }
};

struct ObjectTarget {
  static const TypeInfo* component() { return nullptr; }
  static GameObject* of(GameObject& o) { return &o; }
};
struct TransformTarget {
  static const TypeInfo* component() { return nullptr; }
  static Transform* of(GameObject& o) { return &o.transform(); }
};
template <class C>
struct ComponentTarget {
  static const TypeInfo* component() { return &C::staticType(); }
  static C* of(GameObject& o) { return static_cast<C*>(o.getComponent(C::staticType())); }
};

template <class Holder, class Target>
const FieldType& objectPathType() {
  static const ObjectPathFieldType<Holder, Target> t;
  return t;
}

template <>
struct FieldTypeOf<GameObject*> {
  static const FieldType& get() { return objectPathType<GameObject*, ObjectTarget>(); }
};
template <>
struct FieldTypeOf<Ref<GameObject>> {
  static const FieldType& get() { return objectPathType<Ref<GameObject>, ObjectTarget>(); }
};
template <>
struct FieldTypeOf<Transform*> {
  static const FieldType& get() { return objectPathType<Transform*, TransformTarget>(); }
};
template <class C>
struct FieldTypeOf<C*, std::enable_if_t<std::is_base_of_v<Behaviour, C>>> {
  static const FieldType& get() { return objectPathType<C*, ComponentTarget<C>>(); }
};
template <class C>
struct FieldTypeOf<Ref<C>, std::enable_if_t<std::is_base_of_v<Behaviour, C>>> {
  static const FieldType& get() { return objectPathType<Ref<C>, ComponentTarget<C>>(); }
};

// References that may be held outside the scene (by data assets): a path, as above; in a data
// asset, a path in the scene the asset names.
template <class T>
class SceneRefFieldType : public FieldType {
 public:
  std::string describe() const override { return "a path to a scene object"; }
  Applier parse(const json& j, ParseContext& ctx) const override {
    if (auto anchor = parseSceneAnchor(j, ctx))
      return [anchor](void* f, InstanceContext&) { *static_cast<SceneRef<T>*>(f) = SceneRef<T>(anchor); };
    return parseObjectPath(j, ctx, nullptr, [](void* f, GameObject* o) {
      if constexpr (std::is_same_v<T, Transform>)
        *static_cast<SceneRef<T>*>(f) = o ? &o->transform() : nullptr;
      else
        *static_cast<SceneRef<T>*>(f) = o;
    });
  }
};

template <class T>
struct FieldTypeOf<SceneRef<T>> {
  static const FieldType& get() {
    static const SceneRefFieldType<T> t;
    return t;
  }
};

template <>
struct FieldTypeOf<LayerMask> {
  static const FieldType& get();
};

template <>
struct FieldTypeOf<const ObjectTemplate*> {
  static const FieldType& get();
};

template <>
struct ArgTraits<GameObject*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static GameObject* get(const CallArg& a) { return static_cast<GameObject*>(a.ptr); }
  static const TypeInfo* type() { return nullptr; }
};
template <>
struct ArgTraits<Transform*> {
  static constexpr ArgKind kind = ArgKind::Transform;
  static Transform* get(const CallArg& a) { return static_cast<Transform*>(a.ptr); }
  static const TypeInfo* type() { return nullptr; }
};
template <class C>
requires std::is_base_of_v<Behaviour, C>
struct ArgTraits<C*> {
  static constexpr ArgKind kind = ArgKind::Component;
  static C* get(const CallArg& a) { return a.ptr ? reflectCast<C>(a.ptr) : nullptr; }
  static const TypeInfo* type() { return &C::staticType(); }
};
template <>
struct ArgTraits<const ObjectTemplate*> {
  static constexpr ArgKind kind = ArgKind::Template;
  static const ObjectTemplate* get(const CallArg& a) { return static_cast<const ObjectTemplate*>(a.ptr); }
  static const TypeInfo* type() { return nullptr; }
};

}  // namespace sw
