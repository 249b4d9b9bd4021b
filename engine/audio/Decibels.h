#pragma once
#include <algorithm>
#include <cmath>

namespace sw {

// Levels at or below this many decibels are silence.
inline constexpr float kSilentDb = -80.0f;

inline float dbToGain(float db) {
  if (!(db > kSilentDb)) return 0.0f;  // also takes minus infinity and NaN
  return std::pow(10.0f, db / 20.0f);
}

inline float gainToDb(float gain) {
  return gain > 0 ? std::max(kSilentDb, 20.0f * std::log10(gain)) : kSilentDb;
}

}  // namespace sw
