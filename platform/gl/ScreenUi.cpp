/*
 * Walks the canvases in draw order and their elements in turn, sets the clip rectangle for each
 * active element and emits its image, then its text, as quads. Order alone decides what covers
 * what, since the quads all lie on z = 0. Both image and text are multiplied by the tint of their
 * object.
 */
#include "platform/gl/ScreenUi.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"
#include "platform/gl/QuadBuffer.h"
#include "platform/gl/TextLayout.h"
#include "platform/gl/Tint.h"

namespace sw {

namespace {
QuadKind kindOf(ImageSprite s) {
  switch (s) {
    case ImageSprite::None:
      break;
    case ImageSprite::Circle:
      return QuadKind::Circle;
    case ImageSprite::Ring:
      return QuadKind::Ring;
    case ImageSprite::SoftCircle:
      return QuadKind::SoftCircle;
    case ImageSprite::RoundedRect:
      return QuadKind::RoundedRect;
  }
  return QuadKind::Solid;
}

// Intersects the screen rectangles of the clipping ancestors. The walk starts at the parent, so an
// element's own clipChildren flag does not clip the element itself; ancestors without a UIRect are
// passed over. Without a clipping ancestor the result is nullopt, meaning unclipped.
std::optional<Rect> clipOf(const UIRect& e) {
  std::optional<Rect> clip;
  for (Transform* p = e.transform().parent(); p; p = p->parent()) {
    auto* r = p->gameObject().getComponent<UIRect>();
    if (!r || !r->clipChildren) continue;
    Rect s = r->screenRect();
    if (!clip) {
      clip = s;
    } else {
      float x0 = std::max(clip->x, s.x), y0 = std::max(clip->y, s.y);
      float x1 = std::min(clip->x + clip->w, s.x + s.w), y1 = std::min(clip->y + clip->h, s.y + s.h);
      // Rectangles that do not meet give size 0, not a negative one: spans 0..50 and 80..100 give
      // x0 = 80, x1 = 50 and width 0, which hides the element.
      clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
  }
  return clip;
}
}  // namespace

void ScreenUi::drawContent(const GameObject& g, float x, float y, float w, float h, float unit,
                           const FontAtlas& font, QuadBuffer& out) {
  Color tint = tintOf(g);
  if (auto* img = g.getComponent<Image>(); img && img->isActiveAndEnabled()) {
    Color c = img->drawColor() * tint;
    float fx = w, fy = h;
    float amount = std::clamp(img->fillAmount, 0.0f, 1.0f);
    // The uv square stays the whole rectangle's, so a fill cuts the shape off.
    float u1 = 1, v0 = 0;
    // At amount 0.5 a 100 pixel wide image becomes a 50 pixel quad with u from 0 to 0.5, showing
    // the left half of its shape.
    if (img->fill == ImageFill::Horizontal) {
      fx = w * amount;
      u1 = amount;
    }
    // Fills from the bottom up, where v is 1: amount 0.25 keeps v from 1 down to 0.75.
    if (img->fill == ImageFill::Vertical) {
      fy = h * amount;
      v0 = 1 - amount;
    }
    if (c.a > 0.002f && fx > 0 && fy > 0)
      out.rect(x, y, x + fx, y + fy, c, kindOf(img->sprite), 0, v0, u1, 1);
  }
  if (auto* label = g.getComponent<TextLabel>(); label && label->isActiveAndEnabled() && !label->worldSpace) {
    Color c = label->color * tint;
    if (c.a > 0.002f && !label->text.empty()) {
      auto quads = TextLayout::layout(font, label->text, {x, y}, {w, h}, label->fontSize * unit,
                                      label->alignmentFactors());
      for (auto& q : quads)
        out.rect(q.x0, q.y0, q.x1, q.y1, c, QuadKind::OutlinedText, q.u0, q.v0, q.u1, q.v1);
    }
  }
}

void ScreenUi::build(World& w, const FontAtlas& font, QuadBuffer& out) {
  std::vector<Canvas*> canvases;
  Canvas::inDrawOrder(w, canvases);
  std::vector<UIRect*> elements;
  for (Canvas* c : canvases) {
    elements.clear();
    c->drawOrder(elements);
    for (UIRect* e : elements) {
      if (!e->isActiveAndEnabled()) continue;
      // Set for each element, as neighbours may have different clipping ancestors; an unchanged
      // rectangle continues the same run.
      out.setScissor(clipOf(*e));
      Rect r = e->screenRect();
      drawContent(e->gameObject(), r.x, r.y, r.w, r.h, e->scale(), font, out);
    }
  }
  // Quads added after the UI must not inherit the last element's clip.
  out.setScissor(std::nullopt);
}

}  // namespace sw
