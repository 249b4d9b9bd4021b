/*
 * Sizes the canvas's drawing buffer from its CSS size and turns page positions into buffer pixels,
 * using the scales and height that the last update stored.
 */
#include "platform/web/WebScreen.h"

#include <emscripten/html5.h>

#include "engine/render/RenderResolution.h"

namespace sw {

bool WebScreen::update(int qualityLevel, int qualityLevels) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  RenderResolution r =
      RenderResolution::choose(cssW, cssH, emscripten_get_device_pixel_ratio(), qualityLevel, qualityLevels);
  scaleX_ = r.scaleX;
  scaleY_ = r.scaleY;
  // The scales are stored before this return, so they stay current even when the buffer size is
  // unchanged.
  if (r.width == width_ && r.height == height_) return false;
  width_ = r.width;
  height_ = r.height;
  emscripten_set_canvas_element_size("#canvas", width_, height_);
  return true;
}

Vec2 WebScreen::toPixels(double cssX, double cssY) const {
  return {float(cssX * scaleX_), float(height_ - cssY * scaleY_)};
}

}  // namespace sw
