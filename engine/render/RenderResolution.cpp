/*
 * Picks the drawing buffer's size for a window. The scale starts as the smaller of the screen's
 * density and the level's cap, shrinks if the pixel budget would be exceeded, and is then reported
 * back as rounding left it.
 */
#include "engine/render/RenderResolution.h"

#include <algorithm>
#include <cmath>

namespace sw {

double RenderResolution::levelFraction(int level, int levelCount) {
  if (levelCount <= 1) return 1;
  return std::clamp(static_cast<double>(level) / (levelCount - 1), 0.0, 1.0);
}

double RenderResolution::maxPointRatio(int level, int levelCount) { return 1 + levelFraction(level, levelCount); }

double RenderResolution::maxPixels(int level, int levelCount) {
  return 1.0e6 + 1.5e6 * levelFraction(level, levelCount);
}

RenderResolution RenderResolution::choose(double pointsW, double pointsH, double deviceRatio, int level,
                                          int levelCount) {
  RenderResolution r;
  // Negated comparisons also catch NaN; such a window gets the 1 x 1 default.
  if (!(pointsW > 0) || !(pointsH > 0)) return r;
  if (!(deviceRatio > 0)) deviceRatio = 1;
  double scale = std::min(deviceRatio, maxPointRatio(level, levelCount));
  double budget = maxPixels(level, levelCount);
  // Pixels grow with the scale squared, hence the root: 2000 x 1000 points against 2.5 million
  // pixels gives about 1.118, so 2236 x 1118.
  if (pointsW * pointsH * scale * scale > budget) scale = std::sqrt(budget / (pointsW * pointsH));
  // Rounded down, so the budget holds.
  r.width = std::max(1, static_cast<int>(std::floor(pointsW * scale + 1e-6)));
  r.height = std::max(1, static_cast<int>(std::floor(pointsH * scale + 1e-6)));
  r.scaleX = r.width / pointsW;
  r.scaleY = r.height / pointsH;
  return r;
}

}  // namespace sw
