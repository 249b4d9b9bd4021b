/*
 * Pins down how a quality level turns into drawing settings, and how those settings turn a window
 * size into the size of the scene image. Both tests are tables whose first column names the row in
 * a failure message.
 */
#include "engine/render/RenderQuality.h"

#include <gtest/gtest.h>

using namespace sw;

namespace {

TEST(RenderQuality, EachLevelAppliesItsResolutionSmoothingAndEffects) {
  struct Case {
    const char* what;
    int level, count;
    double scale;
    int samples;
    bool effects;
  } cases[] = {
      {"low", 0, 3, 0.7, 0, false},
      {"medium", 1, 3, 0.85, 0, true},
      {"high", 2, 3, 1.0, 4, true},
      {"two levels: the cheap end", 0, 2, 0.7, 0, false},
      {"two levels: the costly end", 1, 2, 1.0, 4, true},
      {"five levels, above the middle", 3, 5, 0.925, 2, true},
      {"a single level is the costliest", 0, 1, 1.0, 4, true},
      {"a level past the list counts as its end", 7, 3, 1.0, 4, true},
  };
  for (auto& c : cases) {
    // The expected scale runs evenly from 0.7 at the lowest level to 1 at the highest: level 3 of
    // 5 is three quarters of the way, 0.7 + 0.3 * 0.75 = 0.925.
    RenderQuality q = RenderQuality::forLevel(c.level, c.count);
    EXPECT_DOUBLE_EQ(q.sceneScale, c.scale) << c.what;
    EXPECT_EQ(q.samples, c.samples) << c.what;
    EXPECT_EQ(q.effects, c.effects) << c.what;
  }
}

TEST(RenderQuality, TheSceneSizeFollowsTheScaleWithinThePixelBudget) {
  struct Case {
    const char* what;
    int level, screenW, screenH, wantW, wantH;
  } cases[] = {
      {"high on a plain monitor: the whole window", 2, 1280, 720, 1280, 720},
      {"low on a plain monitor: 0.7 a side", 0, 1280, 720, 896, 504},
      {"medium", 1, 1280, 720, 1088, 612},
      {"low on a large monitor: the budget caps it below the scale", 0, 2560, 1440, 1333, 750},
      {"high on a dense window: held to the top budget", 2, 3840, 2160, 2108, 1185},
      {"a window of no size draws one pixel", 0, 0, 0, 1, 1},
  };
  for (auto& c : cases) {
    RenderQuality q = RenderQuality::forLevel(c.level, 3);
    int w = 0, h = 0;
    // The scale applies first, then the pixel budget. Low on 2560 by 1440 would be 1792 by 1008,
    // about 1.8 million pixels, so both sides shrink further to 1333 by 750.
    q.sceneSize(c.screenW, c.screenH, w, h);
    EXPECT_EQ(w, c.wantW) << c.what;
    EXPECT_EQ(h, c.wantH) << c.what;
    EXPECT_LE(double(w) * h, q.maxScenePixels) << c.what;
  }
}

}  // namespace
