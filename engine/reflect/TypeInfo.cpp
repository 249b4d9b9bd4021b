/*
 * Links reflected types to their bases, answers lookups along that chain and keeps the registry of
 * types. Lookups start at the type itself and move towards the root, so the most derived match
 * wins. The base must have had its own setBase call first, because its lineage is copied.
 */
#include "engine/reflect/TypeInfo.h"

#include <algorithm>
#include <stdexcept>

namespace sw {

void TypeInfo::setBase(const TypeInfo* b) {
  base = b;
  depth = b ? b->depth + 1 : 0;
  // Checked before the copy below, which would otherwise write past the lineage array. With
  // kMaxDepth at 8, depths 0 to 7 pass. The name must already be set for the message to show it.
  if (depth >= kMaxDepth) throw std::logic_error("reflected type " + name + " has too many bases");
  for (int i = 0; i < depth; ++i) lineage[i] = b->lineage[i];
  lineage[depth] = this;
}

const FieldInfo* TypeInfo::findField(std::string_view n) const {
  for (auto* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

std::vector<const MethodInfo*> TypeInfo::findMethods(std::string_view n) const {
  std::vector<const MethodInfo*> out;
  for (auto* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == n) out.push_back(&m);
  return out;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n, ArgKind arg) const {
  for (auto* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.arg == arg && m.name == n) return &m;
  return nullptr;
}

const FieldInfo* TypeInfo::valueField() const {
  for (auto* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.isValue) return &f;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
  std::vector<const TypeInfo*> chain;
  for (auto* t = this; t; t = t->base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->fields) {
      // A derived field of the same name hides the base one.
      auto same = std::find_if(out.begin(), out.end(), [&](auto* o) { return o->name == f.name; });
      // Replacing in place keeps the base field's position: a base with a, b and a derived type
      // with b, c give a, the derived b, c.
      if (same != out.end())
        *same = &f;
      else
        out.push_back(&f);
    }
  return out;
}

namespace {
std::vector<TypeInfo*>& registry() {
  // Built on first use, because types register from static initialisers in separate source files,
  // whose order is not fixed.
  static std::vector<TypeInfo*> r;
  return r;
}
}  // namespace

TypeInfo* TypeRegistry::find(std::string_view name) {
  for (auto* t : registry())
    if (t->name == name) return t;
  return nullptr;
}

void TypeRegistry::add(TypeInfo* t) {
  // Compares pointers, not names. If two types share a name, find returns the one added first.
  if (std::find(registry().begin(), registry().end(), t) == registry().end()) registry().push_back(t);
}

const std::vector<TypeInfo*>& TypeRegistry::all() { return registry(); }

}  // namespace sw
