/*
 * Limits a float to a range; NaN comes back unchanged.
 */
#pragma once
#include <algorithm>

namespace sw {

inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace sw
