#pragma once
#include <cstddef>
#include <vector>

#include "engine/scene/Subsystem.h"

namespace sw {

class Animator;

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
  void compact() const;

  // Removal leaves a hole (pooled objects come and go every frame); holes are closed up when they
  // outnumber the animators.
  mutable std::vector<Animator*> animators_;
  mutable std::size_t holes_ = 0;
};

}  // namespace sw
