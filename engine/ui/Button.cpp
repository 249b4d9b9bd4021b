/*
 * Turns a pointer's press and release into clicks. pointerDown records which pointer holds the
 * button, and later events from other pointers are ignored; only a release inside goes on to
 * click(). Disabling the button or making it non-interactable drops the held pointer, so its later
 * release does nothing.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/content/ContentFieldTypes.h"
#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(Button, UIControl) {
  t.field("onClick", &Button::onClick);
  t.field("enterClicks", &Button::enterClicks);
  t.field("clickKey", &Button::clickKey);
  t.method("Click", &Button::click);
}

int Button::addListener(std::function<void()> fn) {
  // Ids count up and are not reused after a removal, so removing an old id cannot hit a newer
  // listener.
  int id = nextListener_++;
  listeners_.push_back({id, std::move(fn)});
  return id;
}

void Button::removeListener(int id) {
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.id == id; }),
      listeners_.end());
}

void Button::removeAllListeners() { listeners_.clear(); }

void Button::click() {
  if (!interactable() || !isActiveAndEnabled()) return;
  onClick.invoke();
  // A listener may add or remove listeners (or destroy this button): run the ones present now.
  auto now = listeners_;
  for (auto& l : now) l.fn();
}

void Button::pointerDown(const PointerEvent& e) {
  if (!interactable() || pointer_ >= 0) return;
  pointer_ = e.pointerId;
  setPressed(true);
}

void Button::pointerUp(const PointerEvent& e, bool inside) {
  if (e.pointerId != pointer_) return;
  // The hold is cleared before click(), so listeners see the button already released.
  pointer_ = -1;
  setPressed(false);
  if (inside) click();
}

void Button::pointerCancel(const PointerEvent& e) {
  if (e.pointerId != pointer_) return;
  pointer_ = -1;
  setPressed(false);
}

void Button::onDisable() {
  pointer_ = -1;
  setPressed(false);
}

void Button::onInteractableChanged() {
  if (!interactable()) onDisable();
}

}  // namespace sw
