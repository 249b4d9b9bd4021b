#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationPose.h"
#include "engine/anim/ColorKey.h"
#include "engine/anim/FloatKey.h"
#include "engine/anim/Vec3Key.h"
#include "engine/reflect/TypeBuilder.h"

namespace sw {

// One named state of a controller: tracks over time, looping or held at the last frame.
struct AnimationState {
  SW_RECORD()
  std::string name;
  float length = 0;  // seconds; 0 takes the time of the last key
  bool loop = false;
  float speed = 1;
  std::vector<Vec3Key> position;  // local offset
  std::vector<Vec3Key> scale;     // factor of the rest scale
  std::vector<Vec3Key> rotation;  // Euler degrees after the rest rotation
  std::vector<ColorKey> color;
  std::vector<FloatKey> alpha;

  AnimationPose sample(float time) const;
  bool tints() const { return !color.empty() || !alpha.empty(); }
  float lastKeyTime() const;
};

}  // namespace sw
