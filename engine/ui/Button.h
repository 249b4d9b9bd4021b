#pragma once
#include <functional>
#include <vector>

#include "engine/content/ResponseList.h"
#include "engine/ui/Key.h"
#include "engine/ui/UIControl.h"

namespace sw {

// A press-and-release button: a pointer that goes down on it and comes up still over it clicks
// it. A click runs the designer's onClick calls first, then the run-time listeners in the order
// they were added.
class Button : public UIControl {
  SW_TYPE(Button)
 public:
  ResponseList onClick;
  // The Enter key clicks it too while it is shown: the default button of a page, for keyboards.
  bool enterClicks = false;
  // A key that clicks it while it is shown, as a tap would.
  Key clickKey = Key::None;

  // Run-time listeners, kept apart from the designer's calls.
  int addListener(std::function<void()> fn);
  void removeListener(int id);
  // Removes every run-time listener; the designer's calls stay.
  void removeAllListeners();
  size_t listenerCount() const { return listeners_.size(); }

  // Clicks from code, as a pointer would (ignored when not interactable).
  void click();

  bool takesPress() const override { return true; }
  void pointerDown(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool inside) override;
  void pointerCancel(const PointerEvent& e) override;

 protected:
  void onDisable() override;
  void onInteractableChanged() override;

 private:
  struct Listener {
    int id;
    std::function<void()> fn;
  };
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
  int pointer_ = -1;  // the pointer holding the button down, or -1
};

}  // namespace sw
