#pragma once
#include "engine/math/Vec2.h"

namespace sw {

// An axis-aligned rectangle in screen pixels; (x, y) is its bottom-left corner.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + w, y + h}; }
  Vec2 size() const { return {w, h}; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  // Edges are inside, so neighbouring rectangles share their border pixels; hit testing takes
  // the topmost of them.
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  bool operator==(const Rect&) const = default;
};

}  // namespace sw
