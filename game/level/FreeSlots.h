#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sw {

// A set of small indices that hands out the lowest first, for pools of thousands of copies that
// come and go every frame: one bit per index, so insert and erase never allocate once grown, and
// lowest() reads a word for every 64 copies.
class FreeSlots {
 public:
  void insert(size_t i) {
    if (i / 64 >= bits_.size()) bits_.resize(i / 64 + 1, 0);
    bits_[i / 64] |= bit(i);
  }
  void erase(size_t i) {
    if (i / 64 < bits_.size()) bits_[i / 64] &= ~bit(i);
  }
  bool contains(size_t i) const { return i / 64 < bits_.size() && (bits_[i / 64] & bit(i)); }
  bool empty() const { return lowest() == SIZE_MAX; }
  // The lowest index in the set, or SIZE_MAX when it is empty.
  size_t lowest() const {
    for (size_t w = 0; w < bits_.size(); ++w)
      if (bits_[w]) return w * 64 + static_cast<size_t>(std::countr_zero(bits_[w]));
    return SIZE_MAX;
  }

 private:
  static uint64_t bit(size_t i) { return uint64_t{1} << (i % 64); }
  std::vector<uint64_t> bits_;
};

}  // namespace sw
