/*
 * Holds a slider's value inside its range and turns pointer positions into values. Setters and
 * drags both end in assign, which constrains the value and moves the fill and handle; setValue
 * then reports a real change, first to onValueChanged and then to the listeners. One pointer at a
 * time owns the slider, from pointerDown until its release, its cancel or onDisable.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/content/ContentFieldTypes.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/ui/UIRect.h"

namespace sw {

SW_REGISTER(Slider, UIControl) { Slider::reflectSlider(t); }

float Slider::constrain(float v) const {
  if (whole_) v = std::round(v);
  float lo = min_, hi = max_;
  if (whole_) {
    // The bounds move inward to whole numbers, so a range of 0.5 to 3.7 clamps to 1 to 3 and the
    // result stays whole.
    lo = std::ceil(lo);
    hi = std::floor(hi);
  }
  if (hi < lo) return lo;
  return clampf(v, lo, hi);
}

bool Slider::assign(float v) {
  v = constrain(v);
  if (v == value_) return false;
  value_ = v;
  updateVisuals();
  return true;
}

int Slider::addListener(std::function<void(float)> fn) {
  int id = nextListener_++;
  listeners_.push_back({id, std::move(fn)});
  return id;
}

void Slider::setValue(float v) {
  if (!assign(v)) return;
  float now = value_;
  onValueChanged.invoke(now);
  // Runs over a copy, so a listener may add or remove listeners without breaking the loop.
  auto listeners = listeners_;
  for (auto& l : listeners) l.fn(now);
}

void Slider::setValueSilently(float v) { assign(v); }

void Slider::setMinValue(float v) {
  min_ = v;
  if (max_ < min_) max_ = min_;
  // Re-applying the same value lets a narrower range clamp it (and report that).
  setValue(value_);
  // Needed even when the value stays: 5 in 0 to 10 sits at 0.5, but at 0.75 once the minimum is
  // -10.
  updateVisuals();
}

void Slider::setMaxValue(float v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  setValue(value_);
  updateVisuals();
}

void Slider::setWholeNumbers(bool on) {
  whole_ = on;
  setValue(value_);
}

float Slider::normalizedValue() const {
  if (max_ <= min_) return 0;
  return clampf((value_ - min_) / (max_ - min_), 0, 1);
}

void Slider::setNormalizedValue(float n) { setValue(min_ + (max_ - min_) * clampf(n, 0, 1)); }

void Slider::updateVisuals() {
  float n = normalizedValue();
  if (fillRect) {
    fillRect->anchorMin.x = 0;
    fillRect->anchorMax.x = n;
  }
  if (handleRect) {
    handleRect->anchorMin.x = n;
    handleRect->anchorMax.x = n;
  }
}

void Slider::onCreate() {
  // Level data may give a value outside the range; bring it in without reporting a change.
  value_ = constrain(value_);
  updateVisuals();
}

void Slider::followPointer(const PointerEvent& e) {
  UIRect* r = rect();
  if (!r) return;
  Rect s = r->screenRect();
  if (s.w <= 0) return;
  // With the rectangle starting at 100 and 200 wide, a pointer at 150 gives 0.25.
  setNormalizedValue((e.position.x - s.x) / s.w);
}

void Slider::pointerDown(const PointerEvent& e) {
  if (!interactable() || pointer_ >= 0) return;
  pointer_ = e.pointerId;
  setPressed(true);
  followPointer(e);
}

void Slider::pointerDrag(const PointerEvent& e) {
  if (e.pointerId != pointer_ || !interactable()) return;
  followPointer(e);
}

void Slider::pointerUp(const PointerEvent& e, bool) {
  // Does not ask interactable, so a slider switched off in mid-drag still lets its pointer go.
  if (e.pointerId != pointer_) return;
  pointer_ = -1;
  setPressed(false);
}

void Slider::pointerCancel(const PointerEvent& e) { pointerUp(e, false); }

void Slider::onDisable() {
  pointer_ = -1;
  setPressed(false);
}

}  // namespace sw
