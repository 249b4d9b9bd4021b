#pragma once
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"

namespace sw {

// A colour (with alpha) at a time in [0, 1] of a gradient.
struct GradientKey {
  SW_RECORD()
  float time = 0;
  Color color = Color::white();
};

}  // namespace sw
