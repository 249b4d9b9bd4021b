/*
 * A 32-bit set handled by value; layer numbers outside 0 to 31 give an empty mask or a false test,
 * never an invalid shift.
 */
#pragma once
#include <cstdint>

namespace sw {

// A set of the 32 physics layers: bit n is layer n.
struct LayerMask {
  uint32_t bits = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t b) : bits(b) {}
  static constexpr LayerMask all() { return LayerMask(0xFFFFFFFFu); }
  // of(3) is 0x8; of(-1) is empty, so or-ing it in changes nothing.
  static constexpr LayerMask of(int layer) { return LayerMask(layer >= 0 && layer < 32 ? 1u << layer : 0u); }

  constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits | o.bits); }
  constexpr LayerMask operator~() const { return LayerMask(~bits); }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace sw
