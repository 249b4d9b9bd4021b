#pragma once
#include <memory>

#include "engine/reflect/TypeBuilder.h"

namespace sw {

// A flag that is either a constant or taken from another reference, link by link.
struct BoolReference {
  SW_RECORD()
  bool UseConstant = true;
  bool ConstantValue = false;
  std::shared_ptr<BoolReference> Variable;

  BoolReference() = default;
  BoolReference(bool value) : ConstantValue(value) {}

  // A broken or looping chain is reported and reads false.
  bool Value() const;
  operator bool() const { return Value(); }
};

}  // namespace sw
