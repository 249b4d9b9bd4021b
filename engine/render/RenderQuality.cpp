#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderResolution.h"

namespace sw {

namespace {
constexpr double kLowestSceneScale = 0.7;
constexpr int kTopSamples = 4;
}  // namespace

RenderQuality RenderQuality::forLevel(int level, int levelCount) {
  double f = RenderResolution::levelFraction(level, levelCount);
  RenderQuality q;
  q.sceneScale = kLowestSceneScale + (1 - kLowestSceneScale) * f;
  // Smoothing costs most on the weakest GPUs; only the levels above the middle pay for it.
  q.samples = f >= 1 ? kTopSamples : (f > 0.5 ? kTopSamples / 2 : 0);
  q.effects = f > 0;
  q.maxScenePixels = RenderResolution::maxPixels(level, levelCount);
  return q;
}

void RenderQuality::sceneSize(int screenW, int screenH, int& width, int& height) const {
  double scale = std::clamp(sceneScale, 0.01, 1.0);
  double pixels = static_cast<double>(screenW) * screenH;
  if (pixels * scale * scale > maxScenePixels && maxScenePixels > 0 && pixels > 0)
    scale = std::sqrt(maxScenePixels / pixels);
  // Rounded down, so the budget holds.
  width = std::clamp(static_cast<int>(std::floor(screenW * scale + 1e-6)), 1, std::max(1, screenW));
  height = std::clamp(static_cast<int>(std::floor(screenH * scale + 1e-6)), 1, std::max(1, screenH));
}

}  // namespace sw
