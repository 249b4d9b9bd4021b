#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace sw {

void Animation::update(float dt) {
  // By index: an animator may add a tint component to its object while it advances.
  for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->advance(dt);
}

void Animation::add(Animator& a) {
  auto at = std::lower_bound(animators_.begin(), animators_.end(), &a,
                             [](const Animator* x, const Animator* y) { return x->serial() < y->serial(); });
  if (at == animators_.end() || *at != &a) animators_.insert(at, &a);
}

void Animation::remove(Animator& a) {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), &a), animators_.end());
}

}  // namespace sw
