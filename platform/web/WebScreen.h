#pragma once
#include "engine/math/Vec2.h"

namespace sw {

// The full-window canvas. Its drawing buffer follows the CSS size times the device pixel ratio,
// held to the pixel budget of the graphics quality level (see RenderResolution), so a rotated or
// resized page is followed and a dense phone screen still draws at a steady frame rate. The
// canvas fills the window from its top-left corner, so page coordinates are canvas ones.
class WebScreen {
 public:
  // Re-reads the CSS size and pixel ratio; true when the buffer size changed.
  bool update(int qualityLevel, int qualityLevels);
  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 size() const { return {float(width_), float(height_)}; }
  // Buffer pixels per CSS pixel, across and up.
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  // CSS position (origin top-left) to screen pixels (origin bottom-left), as the UI takes them.
  Vec2 toPixels(double cssX, double cssY) const;

 private:
  int width_ = 0;
  int height_ = 0;
  double scaleX_ = 1;
  double scaleY_ = 1;
};

}  // namespace sw
