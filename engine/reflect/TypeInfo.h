#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldType.h"

namespace sw {

// What a method callable by name takes: nothing, or one fixed (or event-supplied) argument.
enum class ArgKind { None, Bool, Int, Float, String, Asset, Object, Transform, Component, Template };

struct CallArg {
  ArgKind kind = ArgKind::None;
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  void* ptr = nullptr;
};

struct FieldInfo {
  std::string name;
  const FieldType* type = nullptr;
  std::function<void*(void*)> address;  // object -> field
  bool required = false;
  bool nonEmpty = false;  // a list that must hold at least one entry
  // What an object of the type is worth to a field that names it: a range that field declares
  // holds this field to it.
  bool isValue = false;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // For Asset and Component arguments; looked up when needed, as types register in any order.
  const struct TypeInfo* (*argTypeFn)() = nullptr;
  const struct TypeInfo* argType() const { return argTypeFn ? argTypeFn() : nullptr; }
  std::function<void(void*, const CallArg&)> call;
};

enum class TypeKind { Behaviour, Asset, Record, Object };

// One reflected type: its name, base, designer fields and operations callable by name.
struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  TypeKind kind = TypeKind::Behaviour;
  std::function<void*()> create;  // empty for abstract types
  std::vector<FieldInfo> fields;  // own fields; base fields are found through `base`
  std::vector<MethodInfo> methods;

  // The type's line from its root down to itself, so that asking whether it is of a kind is one
  // look at that kind's depth. Set the base through setBase.
  static constexpr int kMaxDepth = 8;
  TypeInfo() = default;
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;
  const TypeInfo* lineage[kMaxDepth] = {this};
  int depth = 0;
  void setBase(const TypeInfo* b);

  bool isA(const TypeInfo& other) const { return other.depth <= depth && lineage[other.depth] == &other; }
  // Walks the base chain; derived fields hide base fields of the same name.
  const FieldInfo* findField(std::string_view n) const;
  // Every method of this name on the type and its bases, most derived first.
  std::vector<const MethodInfo*> findMethods(std::string_view n) const;
  const MethodInfo* findMethod(std::string_view n, ArgKind arg) const;
  // All fields, base fields first, in declaration order.
  std::vector<const FieldInfo*> allFields() const;
  // The field marked as the type's value (see FieldInfo::isValue); null when it has none.
  const FieldInfo* valueField() const;
};

class TypeRegistry {
 public:
  static TypeInfo* find(std::string_view name);
  static void add(TypeInfo* t);
  static const std::vector<TypeInfo*>& all();
};

// Declares a reflected class of a family (a behaviour, a data asset). Put it first in the class
// body and register the type with SW_REGISTER in the class's source file.
#define SW_TYPE(Class)                                                 \
 public:                                                               \
  static ::sw::TypeInfo& staticType();                                 \
  const ::sw::TypeInfo& type() const override { return staticType(); } \
                                                                       \
 private:

}  // namespace sw
