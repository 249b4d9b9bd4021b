#pragma once
#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "platform/gl/FontAtlas.h"

namespace sw {

// Places the glyphs of a text in a box: lines split at '\n' and wrap at spaces to the box's
// width, each line aligned on its own, the block aligned as a whole. Units are the caller's
// (screen pixels or world units), y up.
struct TextLayout {
  struct Quad {
    float x0, y0, x1, y1;  // y0 bottom
    float u0, v0, u1, v1;  // v0 at the top edge (y1)
  };

  // `align` as TextLabel::alignmentFactors gives it: 0 left/bottom .. 1 right/top.
  static std::vector<Quad> layout(const FontAtlas& font, const std::string& text, Vec2 boxMin, Vec2 boxSize,
                                  float size, Vec2 align);
  // Width and height the text takes at `size`, wrapped to maxWidth when that is above 0.
  static Vec2 measure(const FontAtlas& font, const std::string& text, float size, float maxWidth = 0);
};

}  // namespace sw
