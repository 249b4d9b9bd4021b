#pragma once
#include "engine/math/Vec2.h"

namespace sw {

// One pointer (a finger or the mouse) as a UI control sees it; positions in screen pixels,
// origin bottom-left.
struct PointerEvent {
  int pointerId = 0;
  Vec2 position;
  Vec2 pressPosition;  // where this pointer went down
  Vec2 delta;          // movement since the previous event of this pointer
};

}  // namespace sw
