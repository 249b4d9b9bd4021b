#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/GradientKey.h"

namespace sw {

// Colour over a time from 0 to 1, blended linearly between keys. Usable as a field of any
// behaviour: {"keys": [{"time": 0, "color": "#FFFFFF"}, {"time": 1, "color": [1, 0, 0, 0]}]}.
struct Gradient {
  SW_RECORD()
  std::vector<GradientKey> keys;  // in increasing time

  // t is clamped to [0, 1]; outside the keys the nearest key's colour holds; no keys is white.
  Color evaluate(float t) const;

  static Gradient of(Color from, Color to) { return Gradient{{{0, from}, {1, to}}}; }
};

}  // namespace sw
