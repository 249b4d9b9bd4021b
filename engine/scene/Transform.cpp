/*
 * Stores each placement relative to the parent and derives world values by going up the parent
 * chain at each call. Setters of world values convert through the current parent, so the order
 * matters when the parent changes. Scales combine axis by axis.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace sw {

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->transformPoint(localPosition_);
}

void Transform::setPosition(Vec3 p) {
  ++stamp_;
  if (!parent_) {
    localPosition_ = p;
    return;
  }
  localPosition_ = parent_->inverseTransformPoint(p);
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  return (parent_->rotation() * localRotation_).normalized();
}

// Needs a parent. World rotation is the parent's times the local one, so the parent's inverse goes
// on the left.
void Transform::setRotationUnder(Quat q) {
  ++stamp_;
  localRotation_ = unit(parent_->rotation().inverse() * unit(q));
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return Vec3::scale(parent_->lossyScale(), localScale_);
}

void Transform::worldPlacement(Vec3& position, Quat& rotation, Vec3& scale) const {
  if (!parent_) {
    position = localPosition_;
    rotation = localRotation_;
    scale = localScale_;
    return;
  }
  Vec3 pp, ps;
  Quat pr;
  parent_->worldPlacement(pp, pr, ps);
  // The parent's scale applies first, then its rotation, then its position: local x 3 under an
  // unrotated parent at x 10 with scale 2 gives 16.
  position = pp + pr * Vec3::scale(ps, localPosition_);
  rotation = (pr * localRotation_).normalized();
  scale = Vec3::scale(ps, localScale_);
}

Vec3 Transform::transformPoint(Vec3 p) const {
  // One walk up the chain instead of one for each of position, rotation and scale.
  Vec3 pos, scale;
  Quat rot;
  worldPlacement(pos, rot, scale);
  return pos + rot * Vec3::scale(scale, p);
}

Vec3 Transform::inverseTransformPoint(Vec3 p) const {
  Vec3 pos, s;
  Quat rot;
  worldPlacement(pos, rot, s);
  Vec3 local = rot.inverse() * (p - pos);
  // Undoes transformPoint in reverse: (16 - 10) / 2 = 3. An axis with scale 0 gives 0 instead of a
  // division by zero.
  auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {div(local.x, s.x), div(local.y, s.y), div(local.z, s.z)};
}

void Transform::lookAt(Vec3 worldPoint, Vec3 up) {
  Vec3 d = worldPoint - position();
  // A point within a millionth of a unit gives no usable direction, so the rotation stays.
  if (d.sqrMagnitude() < 1e-12f) return;
  setRotation(Quat::lookRotation(d, up));
}

void Transform::setParent(Transform* p, bool keepWorld) {
  ++stamp_;
  reparent(p, keepWorld);
}

void Transform::reparent(Transform* parent, bool keepWorld) {
  if (parent_ == parent) return;
  // isChildOf also counts the transform itself. A cycle would make the walks up the chain endless.
  if (parent && parent->isChildOf(*this)) {
    Log::warning("cannot make " + owner_->name() + " a child of its own descendant");
    return;
  }
  // Read before detaching, as these go through the old parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  detach();
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  if (keepWorld) {
    // The new parent is already in place, so these setters work out local values under it.
    setPosition(wp);
    setRotation(wr);
    if (parent) {
      Vec3 ps = parent->lossyScale();
      // World scale 6 under a parent of 2 becomes 3; under a parent of 0 it stays 6.
      auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
      localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    } else {
      localScale_ = ws;
    }
  }
  // Whether the object is active in the hierarchy depends on its new parents.
  owner_->refreshActivity();
}

void Transform::detach() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

// Follows a path such as "a/b" one level at a time. The first child named "a" decides: if it has
// no "b", the result is null, and later children of that name are not tried.
Transform* Transform::find(std::string_view name) const {
  auto slash = name.find('/');
  std::string_view head = name.substr(0, slash);
  for (auto* c : children_)
    if (c->gameObject().name() == head)
      return slash == std::string_view::npos ? c : c->find(name.substr(slash + 1));
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::isChildOf(const Transform& t) const {
  for (auto* p = this; p; p = p->parent_)
    if (p == &t) return true;
  return false;
}

}  // namespace sw
