#pragma once
// How each C++ field type is read from level data: FieldTypeOf<T>::get() gives the reader of T.
// Here are the readers of plain values: numbers, text, vectors, colours, enumerations, lists and
// records. A layer that owns a kind of value (scene objects, data assets) adds the reader of that
// kind by specialising FieldTypeOf in its own header; a field of a type that has no reader in
// sight does not compile.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/reflect/FieldType.h"
#include "engine/reflect/TypeInfo.h"

namespace sw {

using nlohmann::json;

[[noreturn]] void fieldFail(std::string detail);
std::string jsonKindName(const json& j);
float parseFloat(const json& j);
int parseInt(const json& j);
bool parseBool(const json& j);
Color parseColor(const json& j);
Color32 parseColor32(const json& j);
Vec2 parseVec2(const json& j);
Vec3 parseVec3(const json& j);
Quat parseRotation(const json& j);
// A designer field's value, held to what the field's registration asks of it.
Applier parseField(const FieldInfo& f, const json& j, ParseContext& ctx);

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

// Types declared with SW_RECORD().
template <class T>
concept ReflectedRecord = requires {
  typename T::ReflectedRecordTag;
  T::staticType();
};

template <class T, class = void>
struct FieldTypeOf;

template <>
struct FieldTypeOf<float> {
  static const FieldType& get();
};
template <>
struct FieldTypeOf<int> {
  static const FieldType& get();
};
template <>
struct FieldTypeOf<bool> {
  static const FieldType& get();
};
template <>
struct FieldTypeOf<std::string> {
  static const FieldType& get();
};
template <>
struct FieldTypeOf<Vec3> {
  static const FieldType& get();
};
template <>
struct FieldTypeOf<Vec2> {
  static const FieldType& get();
};
template <>
struct FieldTypeOf<Quat> {
  static const FieldType& get();
};
template <>
struct FieldTypeOf<Color> {
  static const FieldType& get();
};
template <>
struct FieldTypeOf<Color32> {
  static const FieldType& get();
};

// An enumeration by the names of its values (or its number). The value is reached through `get`
// and `set`, as ints, so that one reader serves every enumeration.
class EnumFieldType : public FieldType {
 public:
  using Get = int (*)(const void* field);
  using Set = void (*)(void* field, int value);
  EnumFieldType(const std::vector<std::string>& names, Get get, Set set)
      : names_(names), get_(get), set_(set) {}
  std::string describe() const override { return "one of the names of an enumeration"; }
  Applier parse(const json& j, ParseContext& ctx) const override;
  SaveJson save(const void* field) const override;
  bool load(void* field, const SaveJson& j) const override;

 private:
  const std::vector<std::string>& names_;
  Get get_;
  Set set_;
};

template <class E>
struct FieldTypeOf<E, std::enable_if_t<std::is_enum_v<E>>> {
  static_assert(EnumNames<E>::defined, "declare the enumeration's names with SW_ENUM");
  static const FieldType& get() {
    static const EnumFieldType t(
        EnumNames<E>::names(), [](const void* f) { return static_cast<int>(*static_cast<const E*>(f)); },
        [](void* f, int v) { *static_cast<E*>(f) = static_cast<E>(v); });
    return t;
  }
};

// A std::vector of any field type, reached through these operations.
struct ListAccess {
  size_t (*size)(const void* list);
  void* (*at)(void* list, size_t i);
  // Leaves `n` fresh entries.
  void (*reset)(void* list, size_t n);
  // A scratch list, for loads that take effect only once every entry has loaded.
  std::shared_ptr<void> (*scratch)();
  void (*moveInto)(void* list, void* from);
};

class ListFieldType : public FieldType {
 public:
  ListFieldType(const FieldType& item, ListAccess access) : item_(item), access_(access) {}
  std::string describe() const override { return "a list of " + item_.describe(); }
  Applier parse(const json& j, ParseContext& ctx) const override;
  SaveJson save(const void* field) const override;
  bool load(void* field, const SaveJson& j) const override;

  const FieldType& item() const { return item_; }
  const ListAccess& access() const { return access_; }

 private:
  const FieldType& item_;
  ListAccess access_;
};

template <class T>
struct FieldTypeOf<std::vector<T>> {
  static const FieldType& get() {
    using V = std::vector<T>;
    static const ListFieldType t(
        FieldTypeOf<T>::get(),
        {[](const void* l) { return static_cast<const V*>(l)->size(); },
         [](void* l, size_t i) -> void* { return &(*static_cast<V*>(l))[i]; },
         [](void* l, size_t n) {
           auto& v = *static_cast<V*>(l);
           v.clear();
           v.resize(n);
         },
         []() -> std::shared_ptr<void> { return std::make_shared<V>(); },
         [](void* l, void* from) { *static_cast<V*>(l) = std::move(*static_cast<V*>(from)); }});
    return t;
  }
};

// Plain records (declared with SW_RECORD): a JSON object with the record's fields.
Applier parseRecordFields(const TypeInfo& type, const json& j, ParseContext& ctx);
SaveJson saveRecordFields(const TypeInfo& type, const void* obj);
bool loadRecordFields(const TypeInfo& type, void* obj, const SaveJson& j);

class RecordFieldType : public FieldType {
 public:
  using Type = TypeInfo& (*)();
  // `reset` gives the field a fresh record before the level data's values are applied.
  RecordFieldType(Type type, void (*reset)(void* field)) : type_(type), reset_(reset) {}
  std::string describe() const override { return "a " + type_().name; }
  Applier parse(const json& j, ParseContext& ctx) const override;
  SaveJson save(const void* field) const override;
  bool load(void* field, const SaveJson& j) const override;

 private:
  Type type_;
  void (*reset_)(void*);
};

template <ReflectedRecord R>
struct FieldTypeOf<R> {
  static const FieldType& get() {
    static const RecordFieldType t(&R::staticType, [](void* f) { *static_cast<R*>(f) = R{}; });
    return t;
  }
};

// A shared_ptr to a record is an optional nested record: null for none.
class OptionalRecordFieldType : public FieldType {
 public:
  // `make` puts a fresh record in the field and gives it; `clear` empties the field.
  OptionalRecordFieldType(const FieldType& record, void* (*make)(void* field), void (*clear)(void* field))
      : record_(record), make_(make), clear_(clear) {}
  std::string describe() const override { return record_.describe() + " or nothing"; }
  Applier parse(const json& j, ParseContext& ctx) const override;

 private:
  const FieldType& record_;
  void* (*make_)(void*);
  void (*clear_)(void*);
};

template <ReflectedRecord R>
struct FieldTypeOf<std::shared_ptr<R>> {
  static const FieldType& get() {
    static const OptionalRecordFieldType t(
        FieldTypeOf<R>::get(),
        [](void* f) -> void* {
          auto& p = *static_cast<std::shared_ptr<R>*>(f);
          p = std::make_shared<R>();
          return p.get();
        },
        [](void* f) { static_cast<std::shared_ptr<R>*>(f)->reset(); });
    return t;
  }
};

}  // namespace sw
