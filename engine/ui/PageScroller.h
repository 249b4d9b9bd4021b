#pragma once
#include "engine/content/ResponseList.h"
#include "engine/ui/UIControl.h"

namespace sw {

// Horizontal pages (the menu's level pages) swiped by drag. Each child of this object is one page,
// laid out side by side at the width of this object's rectangle. Dragging moves the pages with the
// finger; on release they glide to the nearest page, or to the next one in the swipe's direction
// when the swipe covered at least swipeThreshold of a page. The glide runs on unscaled time, so
// the scroller works while the game is paused. onPageChanged runs with the new page index.
class PageScroller : public UIControl {
  SW_TYPE(PageScroller)
 public:
  int startingPage = 0;
  float swipeThreshold = 0.2f;  // fraction of a page
  float snapSpeed = 12;         // how fast the glide closes the gap, per second
  ResponseList onPageChanged;

  int pageCount() const;
  int currentPage() const { return page_; }
  // Jumps to a page at once, without gliding.
  void setPage(int index);
  // Glides to a page.
  void scrollToPage(int index);
  void nextPage() { scrollToPage(page_ + 1); }
  void previousPage() { scrollToPage(page_ - 1); }
  // Where the view is, in pages: 1.5 is halfway between the second and the third.
  float position() const { return position_; }
  bool settling() const { return settling_; }
  bool dragging() const { return pointer_ >= 0; }

  bool takesDrag() const override { return true; }
  void dragBegin(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool inside) override;
  void pointerCancel(const PointerEvent& e) override;

 protected:
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  int clampPage(int i) const;
  void changePage(int i);
  void layout();
  void release();

  float position_ = 0;
  float dragStartPosition_ = 0;
  int page_ = 0;
  int target_ = 0;
  int pointer_ = -1;
  bool settling_ = false;
};

}  // namespace sw
