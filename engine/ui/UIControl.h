#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerEvent.h"

namespace sw {

class UIRect;

// A UI element that reacts to pointers (buttons, sliders, the joystick, the page scroller). The
// PointerRouter calls the hooks below; a control that is not interactable still takes the pointer
// it is hit by (so nothing below reacts either) but ignores it.
class UIControl : public Behaviour {
  SW_TYPE(UIControl)
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // The rectangle the control lives on (its object's UIRect), or null.
  UIRect* rect() const;
  // Held down by a pointer right now.
  bool pressed() const { return pressed_; }
  // What the images on this object are multiplied by: dimmed when not interactable, darker while
  // pressed.
  Color tint() const;

  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.6f, 0.6f, 0.6f, 0.5f};

  virtual bool takesPress() const { return false; }
  virtual bool takesDrag() const { return false; }
  // The control that takes both presses and drags gets pointerDown, then pointerDrag for each
  // move, then pointerUp. A drag-only control gets dragBegin once the pointer has travelled far
  // enough, then pointerDrag and pointerUp. A press-only control gets pointerDown, then pointerUp
  // (inside: the pointer is over its rectangle), or pointerCancel when a drag took the pointer.
  virtual void pointerDown(const PointerEvent&) {}
  virtual void dragBegin(const PointerEvent&) {}
  virtual void pointerDrag(const PointerEvent&) {}
  virtual void pointerUp(const PointerEvent&, bool /*inside*/) {}
  virtual void pointerCancel(const PointerEvent&) {}

  template <class B>
  static void reflectControl(B& t) {
    t.field("interactable", &UIControl::interactable_);
    t.field("pressedTint", &UIControl::pressedTint).range(0, 1);
    t.field("disabledTint", &UIControl::disabledTint).range(0, 1);
    t.method("SetInteractable", &UIControl::setInteractable);
  }

 protected:
  virtual void onInteractableChanged() {}
  void setPressed(bool p) { pressed_ = p; }

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace sw
