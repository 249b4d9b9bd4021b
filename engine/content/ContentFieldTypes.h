#pragma once
// Readers of content kinds as fields and as arguments of calls by name: data assets (by name) and
// lists of calls.

#include <string>
#include <type_traits>

#include "engine/content/Asset.h"
#include "engine/content/ResponseList.h"
#include "engine/reflect/NamingFieldType.h"
#include "engine/reflect/TypeBuilder.h"

namespace sw {

// The asset of kind `kind` named by `j`; null for nothing.
Asset* parseAssetName(const json& j, ParseContext& ctx, const TypeInfo& kind);

template <class A>
class AssetFieldType : public NamingFieldType {
 public:
  std::string describe() const override { return "the name of a " + A::staticType().name; }
  Applier parse(const json& j, ParseContext& ctx) const override {
    A* a = static_cast<A*>(parseAssetName(j, ctx, A::staticType()));
    return [a](void* f, InstanceContext&) { *static_cast<A**>(f) = a; };
  }
  const TypeInfo& namedType() const override { return A::staticType(); }
  Named named(const json& j, ParseContext& ctx) const override {
    Asset* a = parseAssetName(j, ctx, A::staticType());
    if (!a) return {};
    return {static_cast<void*>(a), &a->type(), a->name()};
  }
};

template <class A>
struct FieldTypeOf<A*, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static const FieldType& get() {
    static const AssetFieldType<A> t;
    return t;
  }
};

template <>
struct FieldTypeOf<ResponseList> {
  static const FieldType& get();
};

template <class A>
requires std::is_base_of_v<Asset, A>
struct ArgTraits<A*> {
  static constexpr ArgKind kind = ArgKind::Asset;
  static A* get(const CallArg& a) { return a.ptr ? reflectCast<A>(a.ptr) : nullptr; }
  static const TypeInfo* type() { return &A::staticType(); }
};

}  // namespace sw
