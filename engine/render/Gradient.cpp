/*
 * Registers gradients and their keys, and blends a colour from the two keys around a time.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace sw {

SW_REGISTER_RECORD(GradientKey, GradientKey, "GradientKey") {
  t.field("time", &GradientKey::time).range(0, 1);
  t.field("color", &GradientKey::color).range(0, 1);
}

SW_REGISTER_RECORD(Gradient, Gradient, "Gradient") { t.field("keys", &Gradient::keys); }

Color Gradient::evaluate(float t) const {
  if (keys.empty()) return Color::white();
  t = std::clamp(t, 0.0f, 1.0f);
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t < keys[i].time) {
      const GradientKey& a = keys[i - 1];
      const GradientKey& b = keys[i];
      // Here a.time <= t < b.time, so the divisor is above zero. Keys at 0.2 and 0.6 with t = 0.3
      // give 0.25.
      return Color::lerp(a.color, b.color, (t - a.time) / (b.time - a.time));
    }
  return keys.back().color;
}

}  // namespace sw
