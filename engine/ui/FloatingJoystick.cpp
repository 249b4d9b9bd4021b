/*
 * Turns one pointer's drag into a direction within the unit circle. pointerDown fixes the origin
 * and shows the base there, steer() measures each drag from that origin, and release() returns
 * everything to rest. Both visuals are optional; the reading works without them.
 */
#include "engine/ui/FloatingJoystick.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/ui/UIRect.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(FloatingJoystick, UIControl) {
  t.field("handleRange", &FloatingJoystick::handleRange).range(0, ranges::kExtent);
  t.field("deadZone", &FloatingJoystick::deadZone).range(0, 1);
  t.field("background", &FloatingJoystick::background);
  t.field("handle", &FloatingJoystick::handle);
}

void FloatingJoystick::onEnable() {
  pointer_ = -1;
  value_ = {};
  if (background) background->gameObject().setActive(false);
}

void FloatingJoystick::onDisable() {
  pointer_ = -1;
  value_ = {};
  setPressed(false);
}

void FloatingJoystick::pointerDown(const PointerEvent& e) {
  // A second finger must not move the origin while the first is steering.
  if (!interactable() || held()) return;
  pointer_ = e.pointerId;
  origin_ = e.position;
  value_ = {};
  setPressed(true);
  if (background) {
    // The base sits with its centre on the touch, measured from its parent's bottom-left corner.
    background->anchorMin = background->anchorMax = {0, 0};
    // The anchored position places the pivot, so the centre needs an offset: a 200x200 base with
    // its pivot at (0, 0) is shifted by (-100, -100).
    background->anchoredPosition = background->toAnchored(origin_, {0, 0}) +
                                   Vec2{(background->pivot.x - 0.5f) * background->sizeDelta.x,
                                        (background->pivot.y - 0.5f) * background->sizeDelta.y};
    background->gameObject().setActive(true);
  }
  if (handle) handle->anchoredPosition = {};
}

void FloatingJoystick::pointerDrag(const PointerEvent& e) {
  if (e.pointerId == pointer_) steer(e.position);
}

void FloatingJoystick::steer(Vec2 position) {
  UIRect* r = rect();
  float scale = r ? r->scale() : 1.0f;
  // Pointer positions are in pixels, so the range is scaled to match: a handleRange of 100 at
  // scale 2 is 200 pixels, and a 100-pixel drag reads 0.5. A range of zero would divide by zero,
  // hence the early return.
  float range = handleRange * scale;
  if (range <= 0) return;
  Vec2 v = (position - origin_) / range;
  float len = v.magnitude();
  if (len > 1) v = v / len;
  // The knob follows the finger up to the rim even inside the dead zone.
  if (handle) handle->anchoredPosition = v * handleRange;
  // Uses the length from before the clamp. With the defaults, a drag of 0.05 moves the knob 5
  // units but reads zero.
  value_ = (len < deadZone) ? Vec2{} : v;
}

void FloatingJoystick::pointerUp(const PointerEvent& e, bool) {
  if (e.pointerId == pointer_) release();
}

void FloatingJoystick::pointerCancel(const PointerEvent& e) {
  if (e.pointerId == pointer_) release();
}

void FloatingJoystick::release() {
  pointer_ = -1;
  value_ = {};
  setPressed(false);
  if (handle) handle->anchoredPosition = {};
  if (background) background->gameObject().setActive(false);
}

}  // namespace sw
