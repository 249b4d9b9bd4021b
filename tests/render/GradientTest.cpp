/*
 * Checks the colour a gradient gives at, between and beyond its keys, and what it gives with one
 * key or none.
 */
#include <gtest/gtest.h>

#include "engine/render/Gradient.h"

using namespace sw;

namespace {

void expectColor(Color a, Color b, const char* what) {
  EXPECT_NEAR(a.r, b.r, 1e-5f) << what;
  EXPECT_NEAR(a.g, b.g, 1e-5f) << what;
  EXPECT_NEAR(a.b, b.b, 1e-5f) << what;
  EXPECT_NEAR(a.a, b.a, 1e-5f) << what;
}

// Colour and alpha blend linearly between neighbouring keys: 0.375 is halfway from 0.25 to 0.5, so
// red and green are half each. Outside the keys the nearest one holds.
TEST(GradientTest, EvaluatesBetweenKeysAndClamps) {
  Gradient g{{{0.25f, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1, {0, 0, 1, 0}}}};
  struct Case {
    float t;
    Color expect;
    const char* what;
  } cases[] = {
      {-3, {1, 0, 0, 1}, "below 0"},
      {0, {1, 0, 0, 1}, "before the first key"},
      {0.25f, {1, 0, 0, 1}, "on the first key"},
      {0.375f, {0.5f, 0.5f, 0, 1}, "between the first two"},
      {0.5f, {0, 1, 0, 1}, "on a middle key"},
      {0.75f, {0, 0.5f, 0.5f, 0.5f}, "fading out"},
      {1, {0, 0, 1, 0}, "the end"},
      {7, {0, 0, 1, 0}, "beyond 1"},
  };
  for (auto& c : cases) expectColor(g.evaluate(c.t), c.expect, c.what);
  // Without keys the result is white, not black or transparent.
  expectColor(Gradient{}.evaluate(0.5f), Color::white(), "no keys");
  expectColor(Gradient{{{0.3f, Color::red()}}}.evaluate(0.9f), Color::red(), "one key");
}

}  // namespace
