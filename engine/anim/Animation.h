#pragma once
#include <cstddef>
#include <vector>

#include "engine/scene/Subsystem.h"

namespace sw {

class Animator;
class AnimatedTint;
class Transform;

// Advances every live animator once a frame, in the update hook, by the scaled frame time: at a
// time scale of 0 animations freeze. Animators go in the order they were enabled (a fixed order
// for a given run), and touch only their own objects.
class Animation : public Subsystem {
 public:
  explicit Animation(World& w) : Subsystem(w) {}
  // After navigation moves objects, so that offsets land on the final placement.
  int priority() const override { return 50; }
  void update(float dt) override;

  void add(Animator& a);
  void remove(Animator& a);
  const std::vector<Animator*>& animators() const;

 private:
  // An animator with what its frame step writes to, so that the pass can fetch the memory of the
  // animators ahead while it works on the current one: tens of thousands of pooled objects live
  // far apart in memory.
  struct Entry {
    Animator* animator;  // null: a hole left by a removal
    Transform* transform;
    AnimatedTint* tint;
  };
  void prefetch(const Entry& e) const;
  void compact() const;

  // Removal leaves a hole (pooled objects come and go every frame); the frame pass closes them up
  // as it goes.
  mutable std::vector<Entry> entries_;
  mutable std::size_t holes_ = 0;
  mutable std::vector<Animator*> list_;  // what animators() hands out
};

}  // namespace sw
