#pragma once
#include "engine/math/Vec3.h"

namespace sw {

class AnimationController;
class AnimatedTint;

// The part of an animator that every frame reads and writes: where it is in its controller and
// what its last pose put on the object. The Animation subsystem keeps the playheads of live
// animators side by side, so that its frame pass walks them in order through memory.
struct AnimatorPlayhead {
  const AnimationController* active = nullptr;  // the controller `state` indexes
  AnimatedTint* tint = nullptr;
  int state = -1;
  float time = 0;
  Vec3 lastOffset;  // replaced by the next pose, so that movement made by others is kept
  float lastAlpha = 1;
  bool tinted = false;  // the tint holds white at lastAlpha, as the last pose wrote it
  bool turning = false;
  bool scaling = false;
  // Transitions depend only on the state, the parameters and whether the state has finished: they
  // are tried again when one of those may have changed.
  bool recheck = true;
};

}  // namespace sw
