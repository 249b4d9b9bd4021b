#pragma once
#include "engine/content/ResponseList.h"
#include "engine/ui/UIControl.h"

namespace sw {

// A control held down for as long as a pointer stays on it after pressing: onPress runs when the
// pointer goes down, onRelease when it comes up anywhere, is cancelled, or the control stops being
// usable (disabled, hidden, no longer interactable). Only the pointer that pressed it releases it.
class HoldButton : public UIControl {
  SW_TYPE(HoldButton)
 public:
  ResponseList onPress;
  ResponseList onRelease;

  bool held() const { return pointer_ >= 0; }

  bool takesPress() const override { return true; }
  void pointerDown(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool inside) override;
  void pointerCancel(const PointerEvent& e) override;

 protected:
  void onDisable() override;
  void onInteractableChanged() override;

 private:
  void release();
  int pointer_ = -1;
};

}  // namespace sw
