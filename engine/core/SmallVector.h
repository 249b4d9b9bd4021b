#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace sw {

// A vector of plain values that keeps its first N in place and moves to the heap only once it grows
// past them: for the many short lists of a scene (an object's behaviours, a transform's children),
// which would otherwise each cost an allocation and a visit to memory of their own.
template <class T, size_t N>
class SmallVector {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  SmallVector() = default;
  template <class It>
  SmallVector(It first, It last) {
    for (; first != last; ++first) push_back(*first);
  }
  ~SmallVector() {
    if (data_ != local_) ::operator delete(data_);
  }
  SmallVector(const SmallVector&) = delete;
  SmallVector& operator=(const SmallVector&) = delete;

  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  const T* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }

  void push_back(const T& v) {
    if (size_ == capacity_) {
      T copy = v;  // v may live in the storage about to move
      grow(size_ + 1);
      data_[size_++] = copy;
      return;
    }
    data_[size_++] = v;
  }
  void reserve(size_t n) {
    if (n > capacity_) grow(n);
  }
  // Removes [first, last), closing up behind it.
  T* erase(T* first, T* last) {
    std::memmove(first, last, static_cast<size_t>(end() - last) * sizeof(T));
    size_ -= static_cast<uint32_t>(last - first);
    return first;
  }
  void clear() { size_ = 0; }

 private:
  void grow(size_t atLeast) {
    size_t cap = std::max<size_t>(size_t{capacity_} * 2, atLeast);
    auto* bigger = static_cast<T*>(::operator new(cap * sizeof(T)));
    std::memcpy(bigger, data_, size_ * sizeof(T));
    if (data_ != local_) ::operator delete(data_);
    data_ = bigger;
    capacity_ = static_cast<uint32_t>(cap);
  }

  T* data_ = local_;
  uint32_t size_ = 0;
  uint32_t capacity_ = N;
  T local_[N];
};

}  // namespace sw
