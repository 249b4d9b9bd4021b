#pragma once
// Registration of reflected types. In a class body put SW_TYPE(Class) (behaviours and assets) or
// SW_RECORD() (plain records); in its source file:
//
//   SW_REGISTER(Spinner, Behaviour) {
//     t.field("speed", &Spinner::speed).range(0, 720);
//     t.method("Reverse", &Spinner::Reverse);
//   }
//
// The readers of fields and call arguments of scene and content kinds (objects, behaviours,
// templates, assets) come from those layers' headers; include the ones the fields need.

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/FieldTypes.h"
#include "engine/reflect/RangedFieldType.h"
#include "engine/reflect/TypeInfo.h"

namespace sw {

#define SW_RECORD()                \
 public:                           \
  using ReflectedRecordTag = void; \
  static ::sw::TypeInfo& staticType();

// How reflected code sees an object of class C (as a void pointer): through the base its family
// names (`using ReflectBase = Base;` with `static constexpr TypeKind reflectKind`), or as C itself.
template <class C>
struct ReflectFamily {
  using Base = C;
  static constexpr TypeKind kind = TypeKind::Record;
  static constexpr bool made = false;
};
template <class C>
requires requires { typename C::ReflectBase; }
struct ReflectFamily<C> {
  using Base = typename C::ReflectBase;
  static constexpr TypeKind kind = C::reflectKind;
  static constexpr bool made = true;  // level data makes objects of the family by kind name
};

template <class C>
using ReflectBase = typename ReflectFamily<C>::Base;

// Makes an object of class C for level data, through its family's own maker where the family has
// one (`template <class C> static Base* reflectNew()`).
template <class C>
ReflectBase<C>* reflectNew() {
  if constexpr (requires { ReflectBase<C>::template reflectNew<C>(); })
    return ReflectBase<C>::template reflectNew<C>();
  else
    return new C();
}

template <class C>
C* reflectCast(void* p) {
  return static_cast<C*>(static_cast<ReflectBase<C>*>(p));
}

// What a call by name passes for an argument of type A. Layers owning kinds of argument (scene
// objects, assets) add theirs beside those kinds.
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

// Fields whose values are numbers or vectors of numbers (colours of [r, g, b, a] too), or lists
// of them: what a range holds.
template <class F>
inline constexpr bool kNumeric = (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) || std::is_same_v<F, Vec2> ||
                                 std::is_same_v<F, Vec3> || std::is_same_v<F, Color>;
template <class T>
inline constexpr bool kNumeric<std::vector<T>> = kNumeric<T>;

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
    // The level data may give this number field (or each component of this vector, or each
    // entry of this list) only values from lo to hi. On a field that names a data asset, the
    // asset's value (see asValue) must lie within the range: the same kind of asset holds a
    // chance here and a speed there, and only the field that names it knows which.
    FieldHandle& range(double lo, double hi) {
      FieldInfo& f = t_.fields[i_];
      const FieldType* ranged = lo <= hi ? withRange(*f.type, lo, hi, numeric_) : nullptr;
      if (!ranged)
        throw std::logic_error(t_.name + "." + f.name + ": a range needs a number field or a name, and lo <= hi");
      f.type = ranged;
      return *this;
    }
    // This field is what an object of the type is worth to the fields that name it.
    FieldHandle& asValue() {
      t_.fields[i_].isValue = true;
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
    return FieldHandle(t_, t_.fields.size() - 1, kNumeric<F>);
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
    t->setBase(base);
    t->kind = ReflectFamily<C>::kind;
    if constexpr (ReflectFamily<C>::made && std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
      t->create = []() -> void* { return reflectNew<C>(); };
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
// Records nested in a class: SW_REGISTER_RECORD(Spinner::Step, Spinner_Step, "Spinner.Step")
#define SW_REGISTER_RECORD(Record, Ident, Name) SW_REGISTER_AS(Record, nullptr, Ident, Name)

}  // namespace sw
