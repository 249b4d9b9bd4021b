#pragma once
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"

namespace sw {

// A keyframe of a colour track.
struct ColorKey {
  SW_RECORD()
  float time = 0;
  Color value;

  static Color blend(Color a, Color b, float t) { return Color::lerp(a, b, t); }
};

}  // namespace sw
