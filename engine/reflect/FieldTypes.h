#pragma once
// How each C++ field type is read from level data. FieldTypeOf<T>::get() gives the reader of T.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/reflect/FieldType.h"
#include "engine/reflect/ResponseList.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneRef.h"

namespace sw {

using nlohmann::json;

[[noreturn]] inline void fieldFail(std::string detail) { throw FieldError("", std::move(detail)); }
std::string jsonKindName(const json& j);
float parseFloat(const json& j);
int parseInt(const json& j);
bool parseBool(const json& j);
Color parseColor(const json& j);
Color32 parseColor32(const json& j);
Vec3 parseVec3(const json& j);
Quat parseRotation(const json& j);
Applier parseResponseList(const json& j, ParseContext& ctx);
// A designer field's value, held to what the field's registration asks of it.
Applier parseField(const FieldInfo& f, const json& j, ParseContext& ctx);
Applier parseObjectPath(const json& j, ParseContext& ctx, const TypeInfo* component,
                        std::function<void(void*, GameObject*)> assign);

// Names of an enumeration's values, in value order; see SW_ENUM.
template <class E>
struct EnumNames {
  static constexpr bool defined = false;
};

#define SW_ENUM(E, ...)                                     \
  template <>                                               \
  struct EnumNames<E> {                                     \
    static constexpr bool defined = true;                   \
    static const std::vector<std::string>& names() {        \
      static const std::vector<std::string> n{__VA_ARGS__}; \
      return n;                                             \
    }                                                       \
  };

template <class T>
concept ReflectedRecord = requires {
  T::staticType();
}
&&!std::is_base_of_v<Behaviour, T> && !std::is_base_of_v<Asset, T> && !std::is_same_v<T, GameObject>;

template <class T, class = void>
struct FieldTypeOf;

template <class T, class Parse>
class SimpleFieldType : public FieldType {
 public:
  SimpleFieldType(const char* d, Parse p) : describe_(d), parse_(p) {}
  std::string describe() const override { return describe_; }
  Applier parse(const json& j, ParseContext&) const override {
    T v = parse_(j);
    return [v](void* f, InstanceContext&) { *static_cast<T*>(f) = v; };
  }

 protected:
  const char* describe_;
  Parse parse_;
};

template <class T, class Parse>
class PlainFieldType : public SimpleFieldType<T, Parse> {
 public:
  using SimpleFieldType<T, Parse>::SimpleFieldType;
  SaveJson save(const void* f) const override { return SaveJson(*static_cast<const T*>(f)); }
  bool load(void* f, const SaveJson& j) const override {
    try {
      *static_cast<T*>(f) = this->parse_(json::parse(j.dump()));
      return true;
    } catch (const LoadError&) {
      return false;
    }
  }
};

template <class T, class Parse>
const FieldType& plainType(const char* d, Parse p) {
  static PlainFieldType<T, Parse> t(d, p);
  return t;
}
template <class T, class Parse>
const FieldType& simpleType(const char* d, Parse p) {
  static SimpleFieldType<T, Parse> t(d, p);
  return t;
}

template <>
struct FieldTypeOf<float> {
  static const FieldType& get() { return plainType<float>("a number", parseFloat); }
};
template <>
struct FieldTypeOf<int> {
  static const FieldType& get() { return plainType<int>("a whole number", parseInt); }
};
template <>
struct FieldTypeOf<bool> {
  static const FieldType& get() { return plainType<bool>("true or false", parseBool); }
};
template <>
struct FieldTypeOf<std::string> {
  static const FieldType& get() {
    return plainType<std::string>("a text", [](const json& j) -> std::string {
      if (j.is_null()) return {};
      if (!j.is_string()) fieldFail("expected a text, got " + jsonKindName(j));
      return j.get<std::string>();
    });
  }
};
template <>
struct FieldTypeOf<Vec3> {
  static const FieldType& get() { return simpleType<Vec3>("[x, y, z]", parseVec3); }
};
template <>
struct FieldTypeOf<Vec2> {
  static const FieldType& get() {
    return simpleType<Vec2>("[x, y]", [](const json& j) {
      if (!j.is_array() || j.size() != 2) fieldFail("expected [x, y], got " + jsonKindName(j));
      return Vec2{parseFloat(j[0]), parseFloat(j[1])};
    });
  }
};
template <>
struct FieldTypeOf<Quat> {
  static const FieldType& get() { return simpleType<Quat>("a rotation", parseRotation); }
};
template <>
struct FieldTypeOf<Color> {
  static const FieldType& get() { return simpleType<Color>("a colour", parseColor); }
};
template <>
struct FieldTypeOf<Color32> {
  static const FieldType& get() { return simpleType<Color32>("a colour", parseColor32); }
};

class LayerMaskFieldType : public FieldType {
 public:
  std::string describe() const override { return "a layer mask"; }
  Applier parse(const json& j, ParseContext& ctx) const override;
};
template <>
struct FieldTypeOf<LayerMask> {
  static const FieldType& get() {
    static LayerMaskFieldType t;
    return t;
  }
};

template <class E>
struct FieldTypeOf<E, std::enable_if_t<std::is_enum_v<E>>> {
  static_assert(EnumNames<E>::defined, "declare the enumeration's names with SW_ENUM");
  class Type : public FieldType {
   public:
    std::string describe() const override { return "one of the names of an enumeration"; }
    Applier parse(const json& j, ParseContext&) const override {
      E v = read(j);
      return [v](void* f, InstanceContext&) { *static_cast<E*>(f) = v; };
    }
    SaveJson save(const void* f) const override { return static_cast<int>(*static_cast<const E*>(f)); }
    bool load(void* f, const SaveJson& j) const override {
      if (!j.is_number_integer()) return false;
      *static_cast<E*>(f) = static_cast<E>(j.get<int>());
      return true;
    }
    static E read(const json& j) {
      auto& names = EnumNames<E>::names();
      if (j.is_number_integer()) return static_cast<E>(j.get<int>());
      if (j.is_string())
        for (size_t i = 0; i < names.size(); ++i)
          if (names[i] == j.get<std::string>()) return static_cast<E>(i);
      std::string all;
      for (auto& n : names) all += (all.empty() ? "" : ", ") + n;
      fieldFail("expected one of " + all + ", got " + j.dump());
    }
  };
  static const FieldType& get() {
    static Type t;
    return t;
  }
};

// Scene objects, transforms and behaviours: a path to an object of the same scene or template.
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
  static ObjectPathFieldType<Holder, Target> t;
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
struct FieldTypeOf<SceneRef<T>> {
  class Type : public FieldType {
   public:
    std::string describe() const override { return "a path to a scene object"; }
    Applier parse(const json& j, ParseContext& ctx) const override {
      if (j.is_string())
        if (auto anchor = ctx.anchorObject(j.get<std::string>()))
          return [anchor](void* f, InstanceContext&) { *static_cast<SceneRef<T>*>(f) = SceneRef<T>(anchor); };
      return parseObjectPath(j, ctx, nullptr, [](void* f, GameObject* o) {
        if constexpr (std::is_same_v<T, Transform>)
          *static_cast<SceneRef<T>*>(f) = o ? &o->transform() : nullptr;
        else
          *static_cast<SceneRef<T>*>(f) = o;
      });
    }
  };
  static const FieldType& get() {
    static Type t;
    return t;
  }
};

// Data assets: the asset's name.
template <class A>
struct FieldTypeOf<A*, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  class Type : public FieldType {
   public:
    std::string describe() const override { return "the name of a " + A::staticType().name; }
    Applier parse(const json& j, ParseContext& ctx) const override {
      A* a = nullptr;
      if (!j.is_null()) {
        if (!j.is_string())
          fieldFail("expected the name of a " + A::staticType().name + ", got " + jsonKindName(j));
        a = static_cast<A*>(ctx.findAsset(j.get<std::string>(), A::staticType()));
      }
      return [a](void* f, InstanceContext&) { *static_cast<A**>(f) = a; };
    }
  };
  static const FieldType& get() {
    static Type t;
    return t;
  }
};

// Object templates: the template's name.
template <>
struct FieldTypeOf<const ObjectTemplate*> {
  class Type : public FieldType {
   public:
    std::string describe() const override { return "the name of an object template"; }
    Applier parse(const json& j, ParseContext& ctx) const override {
      const ObjectTemplate* t = nullptr;
      if (!j.is_null()) {
        if (!j.is_string()) fieldFail("expected the name of an object template, got " + jsonKindName(j));
        t = ctx.findTemplate(j.get<std::string>());
      }
      return [t](void* f, InstanceContext&) { *static_cast<const ObjectTemplate**>(f) = t; };
    }
  };
  static const FieldType& get() {
    static Type t;
    return t;
  }
};

template <>
struct FieldTypeOf<ResponseList> {
  class Type : public FieldType {
   public:
    std::string describe() const override { return "a list of calls"; }
    Applier parse(const json& j, ParseContext& ctx) const override { return parseResponseList(j, ctx); }
  };
  static const FieldType& get() {
    static Type t;
    return t;
  }
};

template <class T>
struct FieldTypeOf<std::vector<T>> {
  class Type : public FieldType {
   public:
    std::string describe() const override { return "a list of " + FieldTypeOf<T>::get().describe(); }
    Applier parse(const json& j, ParseContext& ctx) const override {
      if (j.is_null()) return [](void* f, InstanceContext&) { static_cast<std::vector<T>*>(f)->clear(); };
      if (!j.is_array()) fieldFail("expected a list, got " + jsonKindName(j));
      std::vector<Applier> items;
      for (size_t i = 0; i < j.size(); ++i) {
        try {
          items.push_back(FieldTypeOf<T>::get().parse(j[i], ctx));
        } catch (const FieldError& e) {
          throw FieldError("[" + std::to_string(i) + "]" + e.path, e.detail);
        }
      }
      return [items](void* f, InstanceContext& ic) {
        auto& v = *static_cast<std::vector<T>*>(f);
        v.clear();
        v.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) items[i](&v[i], ic);
      };
    }
    SaveJson save(const void* f) const override {
      SaveJson out = SaveJson::array();
      for (auto& e : *static_cast<const std::vector<T>*>(f)) {
        SaveJson s = FieldTypeOf<T>::get().save(&e);
        if (s.is_null()) return nullptr;
        out.push_back(std::move(s));
      }
      return out;
    }
    bool load(void* f, const SaveJson& j) const override {
      if (!j.is_array()) return false;
      std::vector<T> v(j.size());
      for (size_t i = 0; i < j.size(); ++i)
        if (!FieldTypeOf<T>::get().load(&v[i], j[i])) return false;
      *static_cast<std::vector<T>*>(f) = std::move(v);
      return true;
    }
  };
  static const FieldType& get() {
    static Type t;
    return t;
  }
};

// Plain records (declared with SW_RECORD): a JSON object with the record's fields.
// A shared_ptr to a record is an optional nested record: null for none.
Applier parseRecordFields(const TypeInfo& type, const json& j, ParseContext& ctx);
SaveJson saveRecordFields(const TypeInfo& type, const void* obj);
bool loadRecordFields(const TypeInfo& type, void* obj, const SaveJson& j);

template <ReflectedRecord R>
struct FieldTypeOf<R> {
  class Type : public FieldType {
   public:
    std::string describe() const override { return "a " + R::staticType().name; }
    Applier parse(const json& j, ParseContext& ctx) const override {
      Applier a = parseRecordFields(R::staticType(), j, ctx);
      return [a](void* f, InstanceContext& ic) {
        *static_cast<R*>(f) = R{};
        a(f, ic);
      };
    }
    SaveJson save(const void* f) const override { return saveRecordFields(R::staticType(), f); }
    bool load(void* f, const SaveJson& j) const override { return loadRecordFields(R::staticType(), f, j); }
  };
  static const FieldType& get() {
    static Type t;
    return t;
  }
};

template <ReflectedRecord R>
struct FieldTypeOf<std::shared_ptr<R>> {
  class Type : public FieldType {
   public:
    std::string describe() const override { return "a " + R::staticType().name + " or nothing"; }
    Applier parse(const json& j, ParseContext& ctx) const override {
      if (j.is_null()) return [](void* f, InstanceContext&) { static_cast<std::shared_ptr<R>*>(f)->reset(); };
      Applier a = FieldTypeOf<R>::get().parse(j, ctx);
      return [a](void* f, InstanceContext& ic) {
        auto p = std::make_shared<R>();
        a(p.get(), ic);
        *static_cast<std::shared_ptr<R>*>(f) = std::move(p);
      };
    }
  };
  static const FieldType& get() {
    static Type t;
    return t;
  }
};

}  // namespace sw
