#include "engine/core/BlockCache.h"

#include <sanitizer/asan_interface.h>

#include <new>

namespace sw {

BlockCache::BlockCache(size_t size, size_t keep)
    : size_(size < sizeof(Free) ? sizeof(Free) : size), keep_(keep) {}

BlockCache::~BlockCache() { clear(); }

void* BlockCache::take() {
  if (!head_) return ::operator new(size_);
  Free* f = head_;
  ASAN_UNPOISON_MEMORY_REGION(f, size_);
  head_ = f->next;
  --count_;
  return f;
}

void BlockCache::give(void* block) noexcept {
  if (!block) return;
  if (count_ >= keep_) {
    ::operator delete(block, size_);
    return;
  }
  Free* f = static_cast<Free*>(block);
  f->next = head_;
  head_ = f;
  ++count_;
  ASAN_POISON_MEMORY_REGION(f, size_);
}

void BlockCache::clear() noexcept {
  while (head_) {
    Free* f = head_;
    ASAN_UNPOISON_MEMORY_REGION(f, size_);
    head_ = f->next;
    ::operator delete(f, size_);
  }
  count_ = 0;
}

}  // namespace sw
