#pragma once
#include "engine/reflect/TypeBuilder.h"

namespace sw {

// A keyframe of an alpha track.
struct FloatKey {
  SW_RECORD()
  float time = 0;
  float value = 1;

  static float blend(float a, float b, float t) { return a + (b - a) * t; }
};

}  // namespace sw
