#pragma once
#include <cstddef>

namespace sw {

// Freed blocks kept for reuse by size class (multiples of 16 bytes, up to 512), last freed first,
// so that what is made and dropped at a high rate (scene objects, routine frames) skips the general
// allocator and lands on memory touched recently. Each thread keeps its own. Blocks come from
// ::operator new and go back to ::operator delete, and larger sizes go straight there. A block is
// given back with the size it was taken with. While kept, a block is poisoned for the address
// sanitizer, so that a use after free still shows.
class BlockCache {
 public:
  static constexpr std::size_t kMaxSize = 512;
  static constexpr std::size_t kKeep = 1024;  // per size class; the rest are freed

  static void* take(std::size_t size);
  static void give(void* block, std::size_t size) noexcept;
  // How many blocks of the size class of `size` are kept.
  static std::size_t kept(std::size_t size);
};

}  // namespace sw
