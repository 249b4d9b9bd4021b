#pragma once
#include <cstdint>
#include <cstring>

namespace sw {

// The bits of a float, for exact keys and hashes (the web compiler's library has no bit_cast).
inline uint32_t floatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace sw
