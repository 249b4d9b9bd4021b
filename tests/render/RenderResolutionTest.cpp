/*
 * Checks the choice of drawing buffer size from a window in points, the device's pixel ratio and
 * the quality level. Two limits compete, pixels per point and total pixels, and the tighter one
 * wins. The second test pins the limits themselves at both ends of the level range.
 */
#include "engine/render/RenderResolution.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sw;

namespace {

TEST(RenderResolution, TheBufferKeepsToTheQualityLevelsBudget) {
  struct Case {
    const char* what;
    double w, h, ratio;
    int level;
    int wantW, wantH;
  } cases[] = {
      {"phone at pixel ratio 3, high: twice the points", 844, 390, 3, 2, 1688, 780},
      {"the same phone upright", 390, 844, 3, 2, 780, 1688},
      {"the same phone, low: one pixel a point", 844, 390, 3, 0, 844, 390},
      {"a plain monitor is never scaled up", 1280, 720, 1, 2, 1280, 720},
      {"a large tablet, high: the pixel count caps it", 1366, 1024, 2, 2, 1826, 1368},
      {"a large monitor, low: below a pixel a point", 2560, 1440, 1, 0, 1333, 750},
      {"no pixel ratio reported", 640, 360, 0, 2, 640, 360},
      {"a window of no size", 0, 300, 2, 2, 1, 1},
  };
  for (auto& c : cases) {
    // For the tablet, 2 pixels a point would give 2732 by 2048, about 5.6 million. The cap of 2.5
    // million allows a scale of sqrt(2.5e6 / (1366 * 1024)), about 1.337, giving 1826 by 1368 with
    // fractions dropped.
    RenderResolution r = RenderResolution::choose(c.w, c.h, c.ratio, c.level, 3);
    EXPECT_EQ(r.width, c.wantW) << c.what;
    EXPECT_EQ(r.height, c.wantH) << c.what;
    EXPECT_LE(double(r.width) * r.height, RenderResolution::maxPixels(c.level, 3)) << c.what;
    if (c.w > 0) {
      // Nearly the same scale both ways: the rounding of each side stretches by under two pixels.
      EXPECT_NEAR(r.scaleX, r.width / c.w, 1e-12) << c.what;
      // Applies the vertical scale to the width, so the difference is the stretch in pixels.
      EXPECT_LT(std::fabs(r.width - r.scaleY * c.w), 2.0) << c.what;
    }
  }
}

TEST(RenderResolution, CheaperLevelsAllowFewerPixels) {
  // With a single level, index 0 is also the top one and gets the full limits; the inner loop then
  // has nothing to compare.
  for (int levels : {1, 2, 3, 6}) {
    EXPECT_DOUBLE_EQ(RenderResolution::maxPointRatio(levels - 1, levels), 2);
    EXPECT_DOUBLE_EQ(RenderResolution::maxPixels(levels - 1, levels), 2.5e6);
    for (int l = 1; l < levels; ++l) {
      EXPECT_LT(RenderResolution::maxPixels(l - 1, levels), RenderResolution::maxPixels(l, levels));
      EXPECT_LT(RenderResolution::maxPointRatio(l - 1, levels), RenderResolution::maxPointRatio(l, levels));
    }
  }
  EXPECT_DOUBLE_EQ(RenderResolution::maxPointRatio(0, 3), 1);
  EXPECT_DOUBLE_EQ(RenderResolution::maxPixels(0, 3), 1e6);
  EXPECT_DOUBLE_EQ(RenderResolution::maxPixels(99, 3), 2.5e6);  // out of range: clamped
}

}  // namespace
