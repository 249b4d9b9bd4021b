#include "engine/core/BlockCache.h"

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <new>

namespace sw {

namespace {

constexpr size_t kGrain = 16;
constexpr size_t kClasses = BlockCache::kMaxSize / kGrain;

// A class lists its blocks apart from them. Plain data with no destructor, so that blocks freed
// after the thread's other objects went (a world kept in a static) still find it; the closer frees
// what is kept when the thread ends, and from then on blocks go straight back.
struct Shelf {
  void** blocks;  // kKeep entries once the first block of this class is kept
  uint32_t count;
};
thread_local constinit Shelf shelves[kClasses] = {};
thread_local constinit bool closed = false;

constexpr size_t classOf(size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
constexpr size_t blockSize(size_t c) { return (c + 1) * kGrain; }

struct Closer {
  ~Closer() {
    closed = true;
    for (size_t i = 0; i < kClasses; ++i) {
      Shelf& s = shelves[i];
      for (uint32_t k = 0; k < s.count; ++k) {
        ASAN_UNPOISON_MEMORY_REGION(s.blocks[k], blockSize(i));
        ::operator delete(s.blocks[k], blockSize(i));
      }
      ::operator delete(s.blocks);
      s = {};
    }
  }
};
thread_local Closer closer;

}  // namespace

void* BlockCache::take(size_t size) {
  if (size > kMaxSize) return ::operator new(size);
  size_t c = classOf(size);
  Shelf& s = shelves[c];
  if (s.count == 0) return ::operator new(blockSize(c));
  void* b = s.blocks[--s.count];
  ASAN_UNPOISON_MEMORY_REGION(b, blockSize(c));
  return b;
}

void BlockCache::give(void* block, size_t size) noexcept {
  if (!block) return;
  if (size > kMaxSize) {
    ::operator delete(block, size);
    return;
  }
  size_t c = classOf(size);
  Shelf& s = shelves[c];
  if (!s.blocks && !closed) {
    static_cast<void>(&closer);  // makes sure the closer runs at thread end
    s.blocks = static_cast<void**>(::operator new(kKeep * sizeof(void*), std::nothrow));
  }
  if (!s.blocks || s.count >= kKeep) {
    ::operator delete(block, blockSize(c));
    return;
  }
  ASAN_POISON_MEMORY_REGION(block, blockSize(c));
  s.blocks[s.count++] = block;
}

size_t BlockCache::kept(size_t size) { return size > kMaxSize ? 0 : shelves[classOf(size)].count; }

}  // namespace sw
