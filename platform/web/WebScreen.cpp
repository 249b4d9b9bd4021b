#include "platform/web/WebScreen.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace sw {

bool WebScreen::update() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  double dpr = emscripten_get_device_pixel_ratio();
  if (!(dpr > 0)) dpr = 1;
  int w = std::max(1, int(std::lround(cssW * dpr)));
  int h = std::max(1, int(std::lround(cssH * dpr)));
  scale_ = cssW > 0 ? w / cssW : dpr;
  if (w == width_ && h == height_) return false;
  width_ = w;
  height_ = h;
  emscripten_set_canvas_element_size("#canvas", w, h);
  return true;
}

Vec2 WebScreen::toPixels(double cssX, double cssY) const {
  return {float(cssX * scale_), float(height_ - cssY * scale_)};
}

}  // namespace sw
