#pragma once
#include <optional>

#include "engine/core/Log.h"

namespace sw {

// Walks a reference chain to the first record that uses its constant. A loop, not nested calls;
// a second walker at double speed catches chains that come back on themselves.
template <class R>
auto followReferenceChain(const R& start) -> std::optional<decltype(start.ConstantValue)> {
  const R* slow = &start;
  const R* fast = &start;
  while (!slow->UseConstant) {
    if (!slow->Variable) {
      Log::error("reference chain broken: a link uses no constant and has no Variable");
      return std::nullopt;
    }
    slow = slow->Variable.get();
    for (int i = 0; i < 2 && fast && !fast->UseConstant; ++i) fast = fast->Variable.get();
    if (fast == slow && !slow->UseConstant) {
      Log::error("reference chain loops back on itself");
      return std::nullopt;
    }
  }
  return slow->ConstantValue;
}

}  // namespace sw
