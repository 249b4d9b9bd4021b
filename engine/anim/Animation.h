#pragma once
#include <cstddef>
#include <vector>

#include "engine/anim/AnimatorPlayhead.h"
#include "engine/scene/Subsystem.h"

namespace sw {

class Animator;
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
  friend class Animator;
  // A live animator's playhead with the transform it moves, side by side so that the pass walks
  // them in order through memory.
  struct alignas(64) Entry {
    Animator* animator;  // null: a hole left by a removal
    Transform* transform;
    AnimatorPlayhead head;
  };
  void compact() const;

  // Removal leaves a hole (pooled objects come and go every frame); the frame pass closes them up
  // as it goes.
  mutable std::vector<Entry> entries_;
  mutable std::size_t holes_ = 0;
  mutable std::vector<Animator*> list_;  // what animators() hands out
};

}  // namespace sw
