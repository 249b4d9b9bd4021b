#pragma once
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Ref.h"

namespace sw {

class World;
class UIControl;

// Sends each pointer's events to the UI controls it went down on. A pointer that goes down is
// hit-tested against the canvases (topmost element first); from the element hit, the nearest
// control (itself or an ancestor) that takes presses gets the press, and the nearest that takes
// drags gets the drag. When they differ (a button on a swipeable page), the press holds until the
// pointer travels dragThreshold pixels: then the press is cancelled and the drag begins. Every
// pointer is tracked on its own, so several fingers work several controls at once.
class PointerRouter {
 public:
  explicit PointerRouter(World& w) : world_(w) {}

  void down(int id, Vec2 p);
  void move(int id, Vec2 p);
  void up(int id, Vec2 p);
  void cancel(int id);
  void clear() { captures_.clear(); }
  bool captures(int id) const;

  float dragThreshold = 12;

 private:
  struct Capture {
    int id = 0;
    Ref<UIControl> press;
    Ref<UIControl> drag;
    Vec2 pressPosition;
    Vec2 last;
    bool dragging = false;
  };
  Capture* find(int id);
  void erase(int id);

  World& world_;
  std::vector<Capture> captures_;  // in the order the pointers went down
};

}  // namespace sw
