#pragma once
#include <vector>

#include "engine/scene/Subsystem.h"

namespace sw {

class Animator;

// Advances every live animator once a frame, in the update hook, by the scaled frame time: at a
// time scale of 0 animations freeze. Animators go in creation order, and touch only their own
// objects, so the order does not change results.
class Animation : public Subsystem {
 public:
  explicit Animation(World& w) : Subsystem(w) {}
  // After navigation moves objects, so that offsets land on the final placement.
  int priority() const override { return 50; }
  void update(float dt) override;

  void add(Animator& a);
  void remove(Animator& a);
  const std::vector<Animator*>& animators() const { return animators_; }

 private:
  std::vector<Animator*> animators_;  // by serial
};

}  // namespace sw
