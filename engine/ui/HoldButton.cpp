/*
 * Pairs each press with one release: pointerDown takes the pointer and runs onPress, and pointer
 * up, cancel, disabling and loss of interactability all end in release().
 */
#include "engine/ui/HoldButton.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(HoldButton, UIControl) {
  t.field("onPress", &HoldButton::onPress);
  t.field("onRelease", &HoldButton::onRelease);
}

void HoldButton::pointerDown(const PointerEvent& e) {
  if (!interactable() || held()) return;
  pointer_ = e.pointerId;
  setPressed(true);
  onPress.invoke();
}

void HoldButton::pointerUp(const PointerEvent& e, bool) {
  if (e.pointerId == pointer_) release();
}

void HoldButton::pointerCancel(const PointerEvent& e) {
  if (e.pointerId == pointer_) release();
}

void HoldButton::release() {
  // Several paths can lead here for one press, so onRelease runs only if still held; clearing the
  // pointer before invoking keeps a nested call from running it twice.
  if (!held()) return;
  pointer_ = -1;
  setPressed(false);
  onRelease.invoke();
}

void HoldButton::onDisable() { release(); }

void HoldButton::onInteractableChanged() {
  if (!interactable()) release();
}

}  // namespace sw
