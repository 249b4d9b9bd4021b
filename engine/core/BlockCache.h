#pragma once
#include <cstddef>
#include <vector>

namespace sw {

// Keeps freed blocks of one size for reuse, last freed first, so that things made and dropped at a
// high rate skip the general allocator and land on memory that was touched recently. Blocks come
// from ::operator new(size) and go back to ::operator delete, so a block handed out may also be
// freed with a plain delete of an object of that size. The cache lists the blocks apart from them,
// so that taking one reads nothing of it. While kept, a block is poisoned for the address
// sanitizer, so that a use after free still shows.
class BlockCache {
 public:
  // Blocks of `size` bytes; at most `keep` are held, the rest are freed.
  BlockCache(size_t size, size_t keep) : size_(size), keep_(keep) {}
  ~BlockCache();
  BlockCache(const BlockCache&) = delete;
  BlockCache& operator=(const BlockCache&) = delete;

  size_t blockSize() const { return size_; }
  size_t kept() const { return blocks_.size(); }

  void* take();
  void give(void* block) noexcept;
  // Frees every kept block.
  void clear() noexcept;

 private:
  std::vector<void*> blocks_;
  size_t size_;
  size_t keep_;
};

}  // namespace sw
