#pragma once
// Registration of reflected types. In a class body put SW_TYPE(Class) (behaviours and assets) or
// SW_RECORD() (plain records); in its source file:
//
//   SW_REGISTER(WaveSpawner, Behaviour) {
//     t.field("waves", &WaveSpawner::waves);
//     t.method("ShowBuildPromptText", &WaveSpawner::ShowBuildPromptText);
//   }

#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/content/Asset.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/reflect/RangedFieldType.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Behaviour.h"

namespace sw {

#define SW_RECORD() \
 public:            \
  static ::sw::TypeInfo& staticType();

// The base through which reflected code sees an object of kind C (as a void pointer).
template <class C>
using ReflectBase = std::conditional_t<std::is_base_of_v<Behaviour, C>, Behaviour,
                                       std::conditional_t<std::is_base_of_v<Asset, C>, Asset, C>>;

template <class C>
C* reflectCast(void* p) {
  return static_cast<C*>(static_cast<ReflectBase<C>*>(p));
}

template <class A>
struct ArgTraits;
template <>
struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool get(const CallArg& a) { return a.b; }
  static const TypeInfo* type() { return nullptr; }
};
template <>
struct ArgTraits<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int get(const CallArg& a) { return a.i; }
  static const TypeInfo* type() { return nullptr; }
};
template <>
struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float get(const CallArg& a) { return a.f; }
  static const TypeInfo* type() { return nullptr; }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  static const std::string& get(const CallArg& a) { return a.s; }
  static const TypeInfo* type() { return nullptr; }
};
template <>
struct ArgTraits<const std::string&> : ArgTraits<std::string> {};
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
template <>
struct ArgTraits<const ObjectTemplate*> {
  static constexpr ArgKind kind = ArgKind::Template;
  static const ObjectTemplate* get(const CallArg& a) { return static_cast<const ObjectTemplate*>(a.ptr); }
  static const TypeInfo* type() { return nullptr; }
};
template <class X>
struct ArgTraits<X*> {
  static constexpr ArgKind kind = std::is_base_of_v<Asset, X> ? ArgKind::Asset : ArgKind::Component;
  static X* get(const CallArg& a) { return a.ptr ? reflectCast<X>(a.ptr) : nullptr; }
  static const TypeInfo* type() { return &X::staticType(); }
};

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& t) : t_(t) {}

  class FieldHandle {
   public:
    FieldHandle(TypeInfo& t, size_t i, bool numeric) : t_(t), i_(i), numeric_(numeric) {}
    // The level data must give this field a value.
    FieldHandle& required() {
      t_.fields[i_].required = true;
      return *this;
    }
    // The level data must give this list, with at least one entry.
    FieldHandle& nonEmpty() {
      t_.fields[i_].required = true;
      t_.fields[i_].nonEmpty = true;
      return *this;
    }
    // The level data may give this number field only values from lo to hi.
    FieldHandle& range(double lo, double hi) {
      FieldInfo& f = t_.fields[i_];
      if (!numeric_ || !(lo <= hi))
        throw std::logic_error(t_.name + "." + f.name + ": a range needs a number field and lo <= hi");
      f.type = new RangedFieldType(*f.type, lo, hi);  // lives for the whole run, like the registry
      return *this;
    }

   private:
    TypeInfo& t_;
    size_t i_;
    bool numeric_;
  };

  template <class F>
  FieldHandle field(const char* name, F C::*member) {
    FieldInfo f;
    f.name = name;
    f.type = &FieldTypeOf<F>::get();
    f.address = [member](void* o) -> void* { return &(reflectCast<C>(o)->*member); };
    t_.fields.push_back(std::move(f));
    return FieldHandle(t_, t_.fields.size() - 1, std::is_arithmetic_v<F> && !std::is_same_v<F, bool>);
  }

  TypeBuilder& method(const char* name, void (C::*fn)()) {
    MethodInfo m;
    m.name = name;
    m.arg = ArgKind::None;
    m.call = [fn](void* self, const CallArg&) { (reflectCast<C>(self)->*fn)(); };
    t_.methods.push_back(std::move(m));
    return *this;
  }

  template <class A>
  TypeBuilder& method(const char* name, void (C::*fn)(A)) {
    MethodInfo m;
    m.name = name;
    m.arg = ArgTraits<A>::kind;
    m.argTypeFn = &ArgTraits<A>::type;
    m.call = [fn](void* self, const CallArg& a) { (reflectCast<C>(self)->*fn)(ArgTraits<A>::get(a)); };
    t_.methods.push_back(std::move(m));
    return *this;
  }

  static TypeInfo& define(const char* name, const TypeInfo* base, void (*reflect)(TypeBuilder&)) {
    auto* t = new TypeInfo();  // lives for the whole run, like the registry
    t->name = name;
    t->base = base;
    if constexpr (std::is_base_of_v<Behaviour, C>)
      t->kind = TypeKind::Behaviour;
    else if constexpr (std::is_base_of_v<Asset, C>)
      t->kind = TypeKind::Asset;
    else
      t->kind = TypeKind::Record;
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
      if constexpr (std::is_base_of_v<Behaviour, C> || std::is_base_of_v<Asset, C>)
        t->create = []() -> void* { return static_cast<ReflectBase<C>*>(new C()); };
    }
    TypeBuilder b(*t);
    reflect(b);
    TypeRegistry::add(t);
    return *t;
  }

 private:
  TypeInfo& t_;
};

#define SW_REGISTER_AS(Class, Base, Ident, Name)                                                    \
  static void swReflect_##Ident(::sw::TypeBuilder<Class>&);                                         \
  ::sw::TypeInfo& Class::staticType() {                                                             \
    static ::sw::TypeInfo& info = ::sw::TypeBuilder<Class>::define(Name, Base, &swReflect_##Ident); \
    return info;                                                                                    \
  }                                                                                                 \
  [[maybe_unused]] static const ::sw::TypeInfo& swRegistered_##Ident = Class::staticType();         \
  static void swReflect_##Ident([[maybe_unused]] ::sw::TypeBuilder<Class>& t)

#define SW_REGISTER(Class, Base) SW_REGISTER_AS(Class, &Base::staticType(), Class, #Class)
// Records nested in a class: SW_REGISTER_RECORD(WaveSpawner::Wave, WaveSpawner_Wave, "WaveSpawner.Wave")
#define SW_REGISTER_RECORD(Record, Ident, Name) SW_REGISTER_AS(Record, nullptr, Ident, Name)

}  // namespace sw
