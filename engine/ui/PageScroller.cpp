/*
 * Keeps a fractional view position and lays the child pages out around it by their anchors. A drag
 * writes the position directly; on release a target page is chosen and onUpdate() glides the
 * position towards it. The current page changes as soon as the target is chosen, not when the
 * glide arrives, so page_ and position_ differ in between.
 */
#include "engine/ui/PageScroller.h"

#include <cmath>

#include "engine/content/ContentFieldTypes.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(PageScroller, UIControl) {
  t.field("startingPage", &PageScroller::startingPage).range(0, ranges::kCount);
  t.field("swipeThreshold", &PageScroller::swipeThreshold).range(0, ranges::kExtent);
  t.field("snapSpeed", &PageScroller::snapSpeed).range(0, ranges::kSpeed);
  t.field("onPageChanged", &PageScroller::onPageChanged);
  t.method("SetPage", &PageScroller::setPage);
  t.method("ScrollToPage", &PageScroller::scrollToPage);
  t.method("NextPage", &PageScroller::nextPage);
  t.method("PreviousPage", &PageScroller::previousPage);
}

int PageScroller::pageCount() const { return transform().childCount(); }

int PageScroller::clampPage(int i) const {
  int n = pageCount();
  if (n <= 0) return 0;
  return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

// Sets page_ directly rather than through changePage(), so the starting page is not announced to
// onPageChanged.
void PageScroller::onCreate() {
  page_ = target_ = clampPage(startingPage);
  position_ = static_cast<float>(page_);
  layout();
}

void PageScroller::onStart() {
  // Pages added by code after this component still get laid out before the first frame.
  layout();
}

// page_ is stored before the handlers run, so they read the new page, and one that asks for the
// same page again ends at the check above.
void PageScroller::changePage(int i) {
  if (i == page_) return;
  page_ = i;
  onPageChanged.invoke(static_cast<float>(i));
}

// The handlers come last, once the position and layout already match the new page.
void PageScroller::setPage(int index) {
  int i = clampPage(index);
  settling_ = false;
  target_ = i;
  position_ = static_cast<float>(i);
  layout();
  changePage(i);
}

void PageScroller::scrollToPage(int index) {
  target_ = clampPage(index);
  settling_ = position_ != static_cast<float>(target_);
  changePage(target_);
}

void PageScroller::layout() {
  // Page i fills the view shifted by (i - position) view widths; anchors keep that true on every
  // screen size without knowing the scale.
  int n = pageCount();
  for (int i = 0; i < n; ++i) {
    auto* r = transform().child(i)->gameObject().getComponent<UIRect>();
    if (!r) continue;
    float off = static_cast<float>(i) - position_;
    // At position 1.25, page 2 gets anchors from 0.75 to 1.75: three quarters of a view to the
    // right.
    r->anchorMin = {off, 0};
    r->anchorMax = {off + 1, 1};
    r->sizeDelta = {0, 0};
    r->anchoredPosition = {0, 0};
  }
}

// The first pointer owns the drag until it is released; others are ignored meanwhile.
void PageScroller::dragBegin(const PointerEvent& e) {
  if (!interactable() || pointer_ >= 0) return;
  pointer_ = e.pointerId;
  settling_ = false;
  setPressed(true);
  // The drag starts where the finger first went down, so the pages catch up with it.
  dragStartPosition_ = position_;
}

void PageScroller::pointerDrag(const PointerEvent& e) {
  if (e.pointerId != pointer_) return;
  UIRect* r = rect();
  float width = r ? r->screenRect().w : 0;
  if (width <= 0) return;
  float last = static_cast<float>(pageCount() - 1);
  // Dragging 100 pixels left on a view 400 wide goes from 1 to 1.25. With no pages last is -1, so
  // the upper bound is raised to 0.
  position_ = clampf(dragStartPosition_ - (e.position.x - e.pressPosition.x) / width, 0, last < 0 ? 0 : last);
  layout();
}

void PageScroller::pointerUp(const PointerEvent& e, bool) {
  if (e.pointerId != pointer_) return;
  release();
}

void PageScroller::pointerCancel(const PointerEvent& e) {
  if (e.pointerId == pointer_) release();
}

void PageScroller::release() {
  pointer_ = -1;
  setPressed(false);
  int from = static_cast<int>(std::lround(dragStartPosition_));
  int to = static_cast<int>(std::lround(position_));
  float moved = position_ - dragStartPosition_;
  // From page 1 to 1.25 both ends round to 1, but 0.25 passes a threshold of 0.2, so the target is
  // page 2. Going past either end is left to the clamp in scrollToPage().
  if (to == from && std::fabs(moved) >= swipeThreshold) to += moved > 0 ? 1 : -1;
  scrollToPage(to);
}

void PageScroller::onUpdate() {
  if (!settling_ || dragging()) return;
  float dt = world().clock().unscaledDeltaTime();
  float goal = static_cast<float>(target_);
  // The exponential makes the glide independent of the frame rate: two half steps cover as much as
  // one whole step. At speed 12 and 1/60 second it closes about 18% of the gap.
  position_ += (goal - position_) * (1 - std::exp(-snapSpeed * dt));
  // The gap shrinks by a share each time and would linger near zero, so the last thousandth of a
  // page is skipped.
  if (std::fabs(goal - position_) < 0.001f) {
    position_ = goal;
    settling_ = false;
  }
  layout();
}

void PageScroller::onDisable() {
  // Hidden mid-glide or mid-drag: land on the page it was heading for.
  if (pointer_ >= 0) release();
  // Must follow release(), which may itself have just started a glide.
  if (settling_) {
    position_ = static_cast<float>(target_);
    settling_ = false;
    layout();
  }
}

}  // namespace sw
