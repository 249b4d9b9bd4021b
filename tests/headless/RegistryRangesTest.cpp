// Every designer field of the game and the engine declares its range where it is registered:
// numbers, vectors, the entries of lists of them, and fields that name a data asset with a value.
// (Here, where no test registers types of its own, the registry holds only the shipped ones.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/FieldTypes.h"
#include "engine/reflect/NamingFieldType.h"
#include "engine/reflect/RangedFieldType.h"
#include "engine/reflect/TypeInfo.h"

using namespace sw;

namespace {

bool needsRange(const FieldType& t) {
  if (dynamic_cast<const RangedFieldType*>(&t)) return false;
  if (auto* list = dynamic_cast<const ListFieldType*>(&t)) return needsRange(list->item());
  if (auto* naming = dynamic_cast<const NamingFieldType*>(&t))
    return naming->namedType().valueField() != nullptr;
  return &t == &FieldTypeOf<float>::get() || &t == &FieldTypeOf<int>::get() ||
         &t == &FieldTypeOf<Vec2>::get() || &t == &FieldTypeOf<Vec3>::get() || &t == &FieldTypeOf<Color>::get();
}

// A range on a field naming a kind of asset that has no value could never be met.
bool rangeHoldsNothing(const FieldType& t) {
  if (auto* list = dynamic_cast<const ListFieldType*>(&t)) return rangeHoldsNothing(list->item());
  auto* ranged = dynamic_cast<const RangedFieldType*>(&t);
  if (!ranged) return false;
  auto* naming = dynamic_cast<const NamingFieldType*>(&ranged->base());
  return naming && !naming->namedType().valueField();
}

}  // namespace

TEST(RegistryRanges, EveryNumberFieldAndEveryNameOfAValueHoldsARange) {
  std::vector<std::string> unranged, empty;
  size_t fields = 0;
  for (const TypeInfo* t : TypeRegistry::all())
    for (const FieldInfo& f : t->fields) {
      ++fields;
      if (needsRange(*f.type)) unranged.push_back(t->name + "." + f.name);
      if (rangeHoldsNothing(*f.type)) empty.push_back(t->name + "." + f.name);
    }
  ASSERT_GT(fields, 100u);  // the game's types are linked in
  std::string list;
  for (auto& n : unranged) list += "\n  " + n;
  EXPECT_TRUE(unranged.empty()) << unranged.size() << " designer fields without a range:" << list;
  list.clear();
  for (auto& n : empty) list += "\n  " + n;
  EXPECT_TRUE(empty.empty()) << "ranges on names of assets that have no value:" << list;
}
