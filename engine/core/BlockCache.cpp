#include "engine/core/BlockCache.h"

#include <sanitizer/asan_interface.h>

#include <new>

namespace sw {

BlockCache::~BlockCache() { clear(); }

void* BlockCache::take() {
  if (blocks_.empty()) return ::operator new(size_);
  void* b = blocks_.back();
  blocks_.pop_back();
  ASAN_UNPOISON_MEMORY_REGION(b, size_);
  return b;
}

void BlockCache::give(void* block) noexcept {
  if (!block) return;
  if (blocks_.size() >= keep_) {
    ::operator delete(block, size_);
    return;
  }
  if (blocks_.capacity() == 0) {
    try {
      blocks_.reserve(keep_);
    } catch (...) {
      ::operator delete(block, size_);
      return;
    }
  }
  ASAN_POISON_MEMORY_REGION(block, size_);
  blocks_.push_back(block);  // within the capacity reserved: cannot throw
}

void BlockCache::clear() noexcept {
  for (void* b : blocks_) {
    ASAN_UNPOISON_MEMORY_REGION(b, size_);
    ::operator delete(b, size_);
  }
  blocks_.clear();
}

}  // namespace sw
