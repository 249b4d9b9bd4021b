/*
 * Turns anchors, pivot, offset and size into a rectangle in screen pixels. screenRect asks
 * parentRect, which asks the parent's screenRect, and so on up to a canvas or an object whose
 * parent has no UIRect. Nothing is cached, so each call sees the current screen size and fields.
 */
#include "engine/ui/UIRect.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(UIRect, Behaviour) {
  t.field("anchorMin", &UIRect::anchorMin).range(0, 1);
  t.field("anchorMax", &UIRect::anchorMax).range(0, 1);
  t.field("pivot", &UIRect::pivot).range(-ranges::kScale, ranges::kScale);
  t.field("anchoredPosition", &UIRect::anchoredPosition).range(-ranges::kExtent, ranges::kExtent);
  t.field("sizeDelta", &UIRect::sizeDelta).range(-ranges::kExtent, ranges::kExtent);
  t.field("clipChildren", &UIRect::clipChildren);
}

Canvas* UIRect::canvas() const { return getComponentInParent<Canvas>(); }

float UIRect::scale() const {
  Canvas* c = canvas();
  return c ? c->scaleFactor() : 1.0f;
}

Rect UIRect::parentRect() const {
  Vec2 screen = world().system<Input>().screenSize();
  Rect whole{0, 0, screen.x, screen.y};
  if (getComponent<Canvas>()) return whole;
  Transform* p = transform().parent();
  if (!p) return whole;
  if (auto* r = p->gameObject().getComponent<UIRect>()) return r->screenRect();
  return whole;
}

Rect UIRect::screenRect() const {
  // The canvas itself always covers the screen.
  if (getComponent<Canvas>()) return parentRect();
  Rect p = parentRect();
  float s = scale();
  float loX = p.x + anchorMin.x * p.w, loY = p.y + anchorMin.y * p.h;
  float hiX = p.x + anchorMax.x * p.w, hiY = p.y + anchorMax.y * p.h;
  // With a parent 1000 wide at 0, both anchors and the pivot at 0.5, sizeDelta 100,
  // anchoredPosition 10 and scale 2, the width is 200, the pivot lands at 520 and the left edge at
  // 420.
  float w = hiX - loX + sizeDelta.x * s;
  float h = hiY - loY + sizeDelta.y * s;
  float pivotX = loX + (hiX - loX) * pivot.x + anchoredPosition.x * s;
  float pivotY = loY + (hiY - loY) * pivot.y + anchoredPosition.y * s;
  return {pivotX - w * pivot.x, pivotY - h * pivot.y, w, h};
}

void UIRect::stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

Vec2 UIRect::toAnchored(Vec2 screenPoint, Vec2 anchor) const {
  Rect p = parentRect();
  float s = scale();
  Vec2 a{p.x + anchor.x * p.w, p.y + anchor.y * p.h};
  // Undoes the placement in screenRect: 520 against an anchor at 500 with scale 2 gives 10.
  return (screenPoint - a) / s;
}

}  // namespace sw
