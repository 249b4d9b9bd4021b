#pragma once
#include "engine/math/Vec3.h"
#include "engine/reflect/TypeBuilder.h"

namespace sw {

// A keyframe of a position, scale or rotation (Euler degrees) track.
struct Vec3Key {
  SW_RECORD()
  float time = 0;
  Vec3 value;

  static Vec3 blend(Vec3 a, Vec3 b, float t) { return Vec3::lerp(a, b, t); }
};

}  // namespace sw
