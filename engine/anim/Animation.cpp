#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace sw {

void Animation::update(float dt) {
  // By index: an animator may add a tint component to its object while it advances.
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i]) a->advance(dt);
  if (holes_ > animators_.size() / 2) compact();
}

void Animation::add(Animator& a) {
  if (a.slot_ >= 0) return;
  a.slot_ = static_cast<int>(animators_.size());
  animators_.push_back(&a);
}

void Animation::remove(Animator& a) {
  if (a.slot_ < 0) return;
  animators_[a.slot_] = nullptr;
  a.slot_ = -1;
  ++holes_;
}

void Animation::compact() const {
  size_t out = 0;
  for (Animator* a : animators_)
    if (a) {
      a->slot_ = static_cast<int>(out);
      animators_[out++] = a;
    }
  animators_.resize(out);
  holes_ = 0;
}

const std::vector<Animator*>& Animation::animators() const {
  compact();
  return animators_;
}

}  // namespace sw
