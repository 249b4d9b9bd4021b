#pragma once
#include <cstdint>
#include <string_view>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/core/SmallVector.h"

namespace sw {

class GameObject;

// Position, rotation and scale of a scene object, relative to its parent.
class Transform {
 public:
  using Children = SmallVector<Transform*, 4>;

  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++stamp_;
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = unit(q);
    ++stamp_;
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    ++stamp_;
  }
  // Changes whenever the local placement is set or setParent is called, so that whoever keeps
  // something worked out from the placement can tell cheaply whether it still holds. It says
  // nothing of the parents, nor of the world's own re-parenting of new objects: a cache of a
  // world placement checks the parent links and the stamps all the way up.
  uint32_t stamp() const { return stamp_; }

  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  // Inline for objects without a parent, as pooled objects placed one by one are.
  void setRotation(Quat q) {
    if (parent_) return setRotationUnder(q);
    ++stamp_;
    localRotation_ = unit(q);
  }
  void setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
  }
  Vec3 lossyScale() const;
  // position(), rotation() and lossyScale() in one walk up the chain, with the same results.
  void worldPlacement(Vec3& position, Quat& rotation, Vec3& scale) const;

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 transformPoint(Vec3 p) const;
  Vec3 inverseTransformPoint(Vec3 p) const;

  // Moves by `d`, measured in this object's own axes.
  void translateLocal(Vec3 d) { setPosition(position() + rotation() * d); }
  void translateWorld(Vec3 d) { setPosition(position() + d); }
  // Turns about an axis: in world space, or in the object's own axes.
  void rotateWorld(Vec3 axis, float degrees) { setRotation(Quat::angleAxis(degrees, axis) * rotation()); }
  void rotateLocal(Vec3 axis, float degrees) {
    setLocalRotation(localRotation_ * Quat::angleAxis(degrees, axis));
  }
  void lookAt(Vec3 worldPoint, Vec3 up = Vec3::up());
  void lookAt(const Transform& target, Vec3 up = Vec3::up()) { lookAt(target.position(), up); }

  Transform* parent() const { return parent_; }
  // Re-parents; with keepWorld the world placement stays, otherwise the local one does.
  void setParent(Transform* p, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int i) const { return (i >= 0 && i < childCount()) ? children_[i] : nullptr; }
  const Children& children() const { return children_; }
  // Direct child by name; a path "a/b" walks down.
  Transform* find(std::string_view name) const;
  Transform* root();
  bool isChildOf(const Transform& t) const;

 private:
  friend class World;
  friend class GameObject;
  // Re-parents without counting as a change of the local placement, then brings the object's
  // activity in line with its new parent's.
  void reparent(Transform* parent, bool keepWorld);
  // Leaves the parent and nothing else, as the object is destroyed.
  void detach();
  // q.normalized(), without the root and divisions when q is exactly of length one (as the identity
  // is): those would give back q unchanged, bit for bit.
  static Quat unit(Quat q) { return Quat::dot(q, q) == 1.0f ? q : q.normalized(); }
  void setRotationUnder(Quat q);

  Children children_;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  Vec3 localPosition_;
  uint32_t stamp_ = 0;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
};

}  // namespace sw
