#pragma once
#include <memory>

namespace sw {

// A non-owning reference to a scene object or behaviour that knows when its object has been
// destroyed. Converts to false (and get() gives null) once the object is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }
  Ref& operator=(T* p) {
    reset(p);
    return *this;
  }

  void reset(T* p = nullptr) {
    ptr_ = p;
    token_ = p ? lifeTokenOf(*p) : std::weak_ptr<const bool>{};
  }

  T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const bool> token_;
};

}  // namespace sw
