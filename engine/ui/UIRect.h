#pragma once
#include "engine/math/Vec2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Rect.h"

namespace sw {

class Canvas;

// Where a UI element sits inside its parent's rectangle. The anchors pick a region of the parent
// (fractions 0..1 of its width and height); sizeDelta is added to that region's size and
// anchoredPosition moves the pivot away from the anchors' pivot point. Both are in canvas units
// (reference pixels), turned into screen pixels by the canvas's scale, so a layout made for one
// screen fits every size and both orientations. The element under a Canvas, or without a UIRect
// parent, lays out inside the whole screen.
class UIRect : public Behaviour {
  SW_TYPE(UIRect)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  // Pointers outside this rectangle reach none of the elements below it.
  bool clipChildren = false;

  // The rectangle on the screen, in pixels, for the current screen size.
  Rect screenRect() const;
  // The rectangle of the parent this one lays out in.
  Rect parentRect() const;
  // Screen pixels per canvas unit.
  float scale() const;
  Canvas* canvas() const;

  // Fills the parent: anchors at the corners, no size change.
  void stretch();
  // Converts a screen point into canvas units measured from the parent's anchor point, as
  // anchoredPosition is, for anchors that meet at `anchor`.
  Vec2 toAnchored(Vec2 screenPoint, Vec2 anchor) const;
};

}  // namespace sw
