#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sw {

class Transform;

// The children of a transform, in order. Most objects have none or one or two: those are kept in
// the transform itself, so that walking a small family reads no memory of its own. Larger families
// move to the heap. Used like a vector of pointers; erase takes the tail left by std::remove.
class ChildList {
 public:
  ChildList() = default;
  ~ChildList() {
    if (data_ != inline_) delete[] data_;
  }
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;

  Transform** begin() { return data_; }
  Transform** end() { return data_ + size_; }
  Transform* const* begin() const { return data_; }
  Transform* const* end() const { return data_ + size_; }
  Transform* const* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Transform* operator[](size_t i) const { return data_[i]; }

  void push_back(Transform* t) {
    if (size_ == capacity_) grow();
    data_[size_++] = t;
  }
  // Removes [first, last), closing up behind it.
  void erase(Transform** first, Transform** last) {
    Transform** e = end();
    if (last != e) std::memmove(first, last, static_cast<size_t>(e - last) * sizeof(Transform*));
    size_ -= static_cast<uint32_t>(last - first);
  }

 private:
  static constexpr uint32_t kInline = 2;
  void grow() {
    uint32_t cap = capacity_ * 2;
    auto* bigger = new Transform*[cap];
    std::memcpy(bigger, data_, size_ * sizeof(Transform*));
    if (data_ != inline_) delete[] data_;
    data_ = bigger;
    capacity_ = cap;
  }

  Transform** data_ = inline_;
  uint32_t size_ = 0;
  uint32_t capacity_ = kInline;
  Transform* inline_[kInline] = {};
};

}  // namespace sw
