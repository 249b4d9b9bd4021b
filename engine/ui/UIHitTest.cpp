/*
 * Finds the element under a screen point by walking canvases and their elements from the last
 * drawn back to the first. The first element that is active, catches pointers and is reached by
 * the point wins.
 */
#include "engine/ui/UIHitTest.h"

#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UIRect.h"

namespace sw {

bool UIHitTest::catchesPointers(const UIRect& r) {
  auto& g = r.gameObject();
  if (auto* img = g.getComponent<Image>(); img && img->isActiveAndEnabled() && img->raycastTarget)
    return true;
  // Looks at every control on the object, since the first one may be disabled while another is
  // enabled.
  std::vector<UIControl*> controls;
  g.getComponents(controls);
  for (auto* c : controls)
    if (c->isActiveAndEnabled()) return true;
  return false;
}

bool UIHitTest::reaches(const UIRect& r, Vec2 p) {
  if (!r.screenRect().contains(p)) return false;
  // Starts at the parent: an element's own clipChildren limits only what lies below it.
  for (Transform* t = r.transform().parent(); t; t = t->parent()) {
    auto* up = t->gameObject().getComponent<UIRect>();
    if (up && up->clipChildren && !up->screenRect().contains(p)) return false;
  }
  return true;
}

UIRect* UIHitTest::topmost(World& w, Vec2 p) {
  std::vector<Canvas*> canvases;
  Canvas::inDrawOrder(w, canvases);
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    std::vector<UIRect*> elements;
    (*c)->drawOrder(elements);
    for (auto e = elements.rbegin(); e != elements.rend(); ++e)
      if ((*e)->isActiveAndEnabled() && catchesPointers(**e) && reaches(**e, p)) return *e;
  }
  return nullptr;
}

}  // namespace sw
