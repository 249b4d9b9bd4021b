#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sw {

// A set of small indices that hands out the lowest first, for pools of thousands of copies that
// come and go every frame: two levels of bit words, so insert, erase and lowest() touch a handful
// of words and never allocate once grown.
class FreeSlots {
 public:
  void insert(size_t i) {
    size_t w = i / 64;
    if (w >= bits_.size()) grow(w);
    bits_[w] |= bit(i);
    summary_[w / 64] |= bit(w);
  }
  void erase(size_t i) {
    size_t w = i / 64;
    if (w >= bits_.size()) return;
    bits_[w] &= ~bit(i);
    if (!bits_[w]) summary_[w / 64] &= ~bit(w);
  }
  bool contains(size_t i) const { return i / 64 < bits_.size() && (bits_[i / 64] & bit(i)); }
  bool empty() const {
    for (uint64_t s : summary_)
      if (s) return false;
    return true;
  }
  // The lowest index in the set, or SIZE_MAX when it is empty.
  size_t lowest() const {
    for (size_t s = 0; s < summary_.size(); ++s)
      if (summary_[s]) {
        size_t w = s * 64 + static_cast<size_t>(std::countr_zero(summary_[s]));
        return w * 64 + static_cast<size_t>(std::countr_zero(bits_[w]));
      }
    return SIZE_MAX;
  }

 private:
  static uint64_t bit(size_t i) { return uint64_t{1} << (i % 64); }
  [[gnu::noinline]] void grow(size_t w) {
    bits_.resize(w + 1, 0);
    summary_.resize(w / 64 + 1, 0);
  }
  std::vector<uint64_t> bits_;     // one bit per index
  std::vector<uint64_t> summary_;  // one bit per non-empty word of bits_
};

}  // namespace sw
