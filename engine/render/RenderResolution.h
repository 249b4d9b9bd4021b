#pragma once

namespace sw {

// The size of the drawing buffer for a window, within a pixel budget set by the graphics quality
// level: a high-density phone screen has far more pixels than a phone's GPU can fill at a steady
// frame rate, and the picture is stretched to the window. The top level allows up to 2 buffer
// pixels per window point and about 2.5 million pixels, the bottom one 1 per point and 1 million,
// the levels between in proportion.
struct RenderResolution {
  int width = 1;
  int height = 1;
  // Buffer pixels per window point, across and up (they differ only by rounding).
  double scaleX = 1;
  double scaleY = 1;

  // `level` counts from 0, the cheapest, to levelCount - 1.
  // Where a level stands between the cheapest (0) and the costliest (1); a single level is the costliest.
  static double levelFraction(int level, int levelCount);
  static double maxPointRatio(int level, int levelCount);
  static double maxPixels(int level, int levelCount);
  // A window of `pointsW` x `pointsH` on a screen of `deviceRatio` pixels per point.
  static RenderResolution choose(double pointsW, double pointsH, double deviceRatio, int level, int levelCount);
};

}  // namespace sw
