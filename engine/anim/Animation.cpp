/*
 * Keeps the live animators' playheads in one list and steps them in order each frame. A removal
 * just marks a hole, so the other slots stay valid in mid-pass; update() and compact() close the
 * holes and rewrite slot_ for each animator they move.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Transform.h"

namespace sw {

void Animation::update(float dt) {
  // By index, closing up holes on the way: entries added meanwhile are advanced in this pass too.
  std::size_t out = 0;
  // Zeroed before the steps, so that a removal made during the pass still counts for compact().
  holes_ = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Animator* a = entries_[i].animator;
    if (!a) continue;
    if (out != i) {
      entries_[out] = entries_[i];
      entries_[i].animator = nullptr;
      a->slot_ = static_cast<int>(out);
    }
    Entry& e = entries_[out++];
    a->step(dt, e.head, *e.transform);
  }
  entries_.resize(out);
}

void Animation::add(Animator& a) {
  if (a.slot_ >= 0) return;
  a.slot_ = static_cast<int>(entries_.size());
  entries_.push_back({&a, &a.transform(), a.own_});
}

void Animation::remove(Animator& a) {
  if (a.slot_ < 0) return;
  Entry& e = entries_[a.slot_];
  // The playhead is copied back before the slot is given up, since head() reads own_ from then on.
  a.own_ = e.head;
  e.animator = nullptr;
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
