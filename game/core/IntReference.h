#pragma once
#include <memory>

#include "engine/reflect/TypeBuilder.h"

namespace sw {

// A whole number that is either a constant or taken from another reference, link by link.
struct IntReference {
  SW_RECORD()
  bool UseConstant = true;
  int ConstantValue = 0;
  std::shared_ptr<IntReference> Variable;

  IntReference() = default;
  IntReference(int value) : ConstantValue(value) {}

  // Follows Variable while UseConstant is false. A broken chain (no Variable) or one that loops
  // back on itself is reported and reads 0.
  int Value() const;
  operator int() const { return Value(); }
};

}  // namespace sw
