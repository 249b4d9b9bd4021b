#pragma once
#include "engine/math/Vec2.h"
#include "engine/ui/UIControl.h"

namespace sw {

class UIRect;

// An on-screen stick that appears under the finger: a pointer going down anywhere on this
// object's rectangle (say the left half of the screen) places the stick there, and dragging away
// from that point steers. The reading is the drag divided by handleRange (canvas units, so the
// same thumb travel on every screen), held within the unit circle; a reading shorter than
// deadZone counts as none. Letting go hides the stick and reads zero. Only the pointer that placed
// the stick moves it; other fingers on the area are ignored while it is held.
class FloatingJoystick : public UIControl {
  SW_TYPE(FloatingJoystick)
 public:
  float handleRange = 100;
  float deadZone = 0.1f;
  // The stick's visuals: the base (shown where the pointer went down) and the knob inside it.
  UIRect* background = nullptr;
  UIRect* handle = nullptr;

  float horizontal() const { return value_.x; }
  float vertical() const { return value_.y; }
  Vec2 direction() const { return value_; }
  bool held() const { return pointer_ >= 0; }

  bool takesPress() const override { return true; }
  bool takesDrag() const override { return true; }
  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool inside) override;
  void pointerCancel(const PointerEvent& e) override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void release();
  void steer(Vec2 position);

  Vec2 origin_;
  Vec2 value_;
  int pointer_ = -1;
};

}  // namespace sw
