#pragma once
#include <memory>
#include <type_traits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneAnchor.h"

namespace sw {

// A non-owning reference to a scene object or its transform that may be held outside any scene:
// set to an object directly, or, from level data, through an anchor that the object's scene fills
// while it is loaded. Either way it reads as null once the object is gone, never dangling.
template <class T>
class SceneRef {
  static_assert(std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>);

 public:
  SceneRef() = default;
  SceneRef(std::nullptr_t) {}
  SceneRef(T* p) : direct_(p ? &objectOf(*p) : nullptr) {}
  explicit SceneRef(std::shared_ptr<const SceneAnchor> anchor) : anchor_(std::move(anchor)) {}

  T* get() const {
    GameObject* o = anchor_ ? anchor_->object.get() : direct_.get();
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, Transform>)
      return &o->transform();
    else
      return o;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* p) const { return get() == p; }

 private:
  static GameObject& objectOf(T& p) {
    if constexpr (std::is_same_v<T, Transform>)
      return p.gameObject();
    else
      return p;
  }
  Ref<GameObject> direct_;
  std::shared_ptr<const SceneAnchor> anchor_;
};

}  // namespace sw
