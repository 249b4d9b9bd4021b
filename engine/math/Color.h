/*
 * Colours as four floats or four bytes, with conversions both ways. Both types start as opaque
 * white, and equality compares components exactly, so float colours that differ only by rounding
 * are unequal.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sw {

// Colour of four floats in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  bool operator==(const Color&) const = default;

  // Alpha is blended like the other channels, and clamping t keeps the result between x and y.
  static Color lerp(Color x, Color y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
};

// Colour of four bytes.
struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}

  bool operator==(const Color32&) const = default;

  static constexpr Color32 white() { return {255, 255, 255, 255}; }
  static constexpr Color32 red() { return {255, 0, 0, 255}; }
  static constexpr Color32 green() { return {0, 255, 0, 255}; }

  constexpr Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  static Color32 fromColor(Color c) {
    // Clamping comes first so the result fits a byte. Rounding to nearest turns 0.5 (127.5) into
    // 128, and brings a byte that went through toColor back unchanged.
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
  }
};

}  // namespace sw
