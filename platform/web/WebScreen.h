#pragma once
#include "engine/math/Vec2.h"

namespace sw {

// The full-window canvas. Its drawing buffer follows the CSS size times the device pixel ratio,
// so the game draws at the screen's own resolution and a rotated or resized page is followed.
// The canvas fills the window from its top-left corner, so page coordinates are canvas ones.
class WebScreen {
 public:
  // Re-reads the CSS size and pixel ratio; true when the buffer size changed.
  bool update();
  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 size() const { return {float(width_), float(height_)}; }
  // Buffer pixels per CSS pixel.
  double scale() const { return scale_; }
  // CSS position (origin top-left) to screen pixels (origin bottom-left), as the UI takes them.
  Vec2 toPixels(double cssX, double cssY) const;

 private:
  int width_ = 0;
  int height_ = 0;
  double scale_ = 1;
};

}  // namespace sw
