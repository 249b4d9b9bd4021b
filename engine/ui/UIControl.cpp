/*
 * Keeps the interactable and pressed state that controls share and derives their tint from it.
 */
#include "engine/ui/UIControl.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/UIRect.h"

namespace sw {

SW_REGISTER(UIControl, Behaviour) { UIControl::reflectControl(t); }

void UIControl::setInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  onInteractableChanged();
}

Color UIControl::tint() const {
  // Comes before the pressed test, so a control disabled while held shows as disabled.
  if (!interactable_) return disabledTint;
  if (pressed_) return pressedTint;
  return Color::white();
}

UIRect* UIControl::rect() const { return getComponent<UIRect>(); }

}  // namespace sw
