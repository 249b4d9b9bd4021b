#pragma once
#include <functional>
#include <vector>

#include "engine/content/ResponseList.h"
#include "engine/reflect/FieldRanges.h"
#include "engine/ui/UIControl.h"

namespace sw {

class UIRect;

// A horizontal value slider (volume). The value always lies within [minValue, maxValue] (whole
// numbers only, with wholeNumbers set). onValueChanged runs with the new value whenever the value
// really changes, from a drag or from code alike; setting the value it already has runs nothing.
// A pointer pressing or dragging on the slider's rectangle sets the value from its position
// along it. The fill's UIRect spans the left part, up to the normalised value; the handle's, if
// any, sits at that point.
class Slider : public UIControl {
  SW_TYPE(Slider)
 public:
  ResponseList onValueChanged;
  UIRect* fillRect = nullptr;
  UIRect* handleRect = nullptr;

  // Run-time listeners, called with the new value after the designer's calls, in the order added.
  int addListener(std::function<void(float)> fn);
  void removeAllListeners() { listeners_.clear(); }

  float value() const { return value_; }
  void setValue(float v);
  // Sets the value without running onValueChanged (restoring saved settings into the UI).
  void setValueSilently(float v);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setMinValue(float v);
  void setMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void setWholeNumbers(bool on);
  // 0 at minValue, 1 at maxValue (0 when the range is empty).
  float normalizedValue() const;
  void setNormalizedValue(float n);

  bool takesPress() const override { return true; }
  bool takesDrag() const override { return true; }
  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool inside) override;
  void pointerCancel(const PointerEvent& e) override;

  template <class B>
  static void reflectSlider(B& t) {
    t.field("minValue", &Slider::min_).range(-ranges::kAmount, ranges::kAmount);
    t.field("maxValue", &Slider::max_).range(-ranges::kAmount, ranges::kAmount);
    t.field("wholeNumbers", &Slider::whole_);
    t.field("value", &Slider::value_).range(-ranges::kAmount, ranges::kAmount);
    t.field("onValueChanged", &Slider::onValueChanged);
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    t.method("SetValue", &Slider::setValue);
  }

 protected:
  void onCreate() override;
  void onDisable() override;

 private:
  float constrain(float v) const;
  bool assign(float v);  // true when the value changed
  void updateVisuals();
  void followPointer(const PointerEvent& e);

  struct Listener {
    int id;
    std::function<void(float)> fn;
  };
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
  bool whole_ = false;
  int pointer_ = -1;
};

}  // namespace sw
