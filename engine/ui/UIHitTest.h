#pragma once
#include "engine/math/Vec2.h"

namespace sw {

class World;
class UIRect;

// Which UI element a screen point lands on. Elements are tried in reverse draw order (the last
// drawn, on top, first): an element is hit when it is active, contains the point, lies inside
// every clipping ancestor, and catches pointers: it has an enabled Image marked as a raycast
// target, or an enabled UIControl.
class UIHitTest {
 public:
  static UIRect* topmost(World& w, Vec2 screenPoint);
  static bool catchesPointers(const UIRect& r);
  // The point is on the element and not clipped away by an ancestor.
  static bool reaches(const UIRect& r, Vec2 screenPoint);
};

}  // namespace sw
