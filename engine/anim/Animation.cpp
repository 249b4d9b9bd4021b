#include "engine/anim/Animation.h"

#include "engine/anim/AnimatedTint.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Transform.h"

namespace sw {

namespace {
// How many animators ahead the pass asks for memory: enough to cover a trip to main memory.
constexpr std::size_t kAhead = 16;

void fetch(const void* p) { __builtin_prefetch(p, 1, 3); }
}  // namespace

void Animation::prefetch(const Entry& e) const {
  if (!e.animator) return;
  // The animator's frame fields follow its controller; the transform and tint are written.
  const char* a = reinterpret_cast<const char*>(&e.animator->controller);
  fetch(a);
  fetch(reinterpret_cast<const char*>(&e.animator->tint_) + sizeof(e.animator->tint_) - 1);
  const char* t = reinterpret_cast<const char*>(e.transform);
  fetch(t);
  fetch(t + sizeof(Transform) - 1);
  if (e.tint) fetch(&e.tint->color);
}

void Animation::update(float dt) {
  // By index, closing up holes on the way: an animator may add a tint component to its object
  // while it advances, and entries added meanwhile are advanced in this pass too.
  std::size_t out = 0;
  holes_ = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (i + kAhead < entries_.size()) prefetch(entries_[i + kAhead]);
    Entry e = entries_[i];
    if (!e.animator) continue;
    if (out != i) {
      entries_[out] = e;
      entries_[i].animator = nullptr;
      e.animator->slot_ = static_cast<int>(out);
    }
    std::size_t at = out++;
    e.animator->step(dt, *e.transform);
    // It may have been removed by what it did, or have just made its tint.
    if (entries_[at].animator == e.animator) entries_[at].tint = e.animator->tint_;
  }
  entries_.resize(out);
}

void Animation::add(Animator& a) {
  if (a.slot_ >= 0) return;
  a.slot_ = static_cast<int>(entries_.size());
  entries_.push_back({&a, &a.transform(), a.tint_});
}

void Animation::remove(Animator& a) {
  if (a.slot_ < 0) return;
  entries_[a.slot_].animator = nullptr;
  a.slot_ = -1;
  ++holes_;
}

void Animation::compact() const {
  if (holes_ == 0) return;
  std::size_t out = 0;
  for (const Entry& e : entries_)
    if (e.animator) {
      e.animator->slot_ = static_cast<int>(out);
      entries_[out++] = e;
    }
  entries_.resize(out);
  holes_ = 0;
}

const std::vector<Animator*>& Animation::animators() const {
  compact();
  list_.clear();
  for (const Entry& e : entries_) list_.push_back(e.animator);
  return list_;
}

}  // namespace sw
