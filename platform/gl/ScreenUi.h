#pragma once
#include "engine/math/Vec2.h"

namespace sw {

class World;
class FontAtlas;
class QuadBuffer;
class UIRect;

// Turns every active canvas into screen-space quads, in the canvases' draw order and each
// canvas's element order: images (with fill and control tint) and text labels, clipped by
// clipping ancestors. Coordinates are screen pixels from the bottom-left.
class ScreenUi {
 public:
  static void build(World& w, const FontAtlas& font, QuadBuffer& out);
  // Draws one element's image and text into `out` at `r` (x, y, w, h in the caller's units);
  // `unit` turns canvas units (font sizes) into the caller's.
  static void drawElement(const UIRect& e, float x, float y, float w, float h, float unit, const FontAtlas& font,
                          QuadBuffer& out);
};

}  // namespace sw
