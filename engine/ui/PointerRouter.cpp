/*
 * Ties each pointer to the controls found under it when it goes down, and sends its later events
 * there wherever it moves. A capture starts as a press and may turn into a drag once the pointer
 * has moved far enough, after which the pressed control is cancelled. Handlers can change the
 * captures, so state is settled or copied before they are called.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UIHitTest.h"
#include "engine/ui/UIRect.h"

namespace sw {

namespace {
// A captured control can be destroyed or disabled between events; it then counts as absent and
// receives nothing.
UIControl* live(const Ref<UIControl>& r) {
  UIControl* c = r.get();
  return (c && c->isActiveAndEnabled()) ? c : nullptr;
}
}  // namespace

// The pointer returned is good only until captures_ changes, so look it up again after calling a
// handler.
PointerRouter::Capture* PointerRouter::find(int id) {
  for (auto& c : captures_)
    if (c.id == id) return &c;
  return nullptr;
}

void PointerRouter::erase(int id) {
  captures_.erase(
      std::remove_if(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.id == id; }),
      captures_.end());
}

bool PointerRouter::captures(int id) const {
  for (auto& c : captures_)
    if (c.id == id) return true;
  return false;
}

void PointerRouter::down(int id, Vec2 p) {
  erase(id);
  UIRect* hit = UIHitTest::topmost(world_, p);
  if (!hit) return;
  Capture c;
  c.id = id;
  c.pressPosition = c.last = p;
  // Up from the element hit: the first control that takes presses gets them, and the first that
  // takes drags ends the search.
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    std::vector<UIControl*> controls;
    t->gameObject().getComponents(controls);
    for (UIControl* ctl : controls) {
      if (!ctl->isActiveAndEnabled()) continue;
      if (!c.press && ctl->takesPress()) c.press = ctl;
      if (!c.drag && ctl->takesDrag()) c.drag = ctl;
    }
    // Controls above the one that takes drags are not searched, even if no press control was found
    // yet.
    if (c.drag) break;
  }
  PointerEvent e{id, p, p, {}};
  // A control of both kinds handles the whole gesture itself from the first touch.
  if (c.press && c.press == c.drag) c.dragging = true;
  // Kept even when no control was found, so captures() is also true for a touch on a plain panel.
  captures_.push_back(c);
  if (UIControl* pr = live(c.press)) pr->pointerDown(e);
}

void PointerRouter::move(int id, Vec2 p) {
  Capture* c = find(id);
  if (!c) return;
  PointerEvent e{id, p, c->pressPosition, p - c->last};
  c->last = p;
  if (c->dragging) {
    if (UIControl* d = live(c->drag)) d->pointerDrag(e);
    return;
  }
  UIControl* d = live(c->drag);
  if (!d || (p - c->pressPosition).magnitude() < dragThreshold) return;
  // Settle the capture first: a handler may change the scene and, with it, the captures.
  UIControl* pr = live(c->press);
  c->dragging = true;
  c->press = nullptr;
  if (pr) {
    pr->pointerCancel(e);
    // The cancel handler may have removed this capture or moved the others in the vector, so the
    // old pointer cannot be used.
    c = find(id);
    d = c ? live(c->drag) : nullptr;
    if (!d) return;
  }
  d->dragBegin(e);
  d->pointerDrag(e);
}

void PointerRouter::up(int id, Vec2 p) {
  Capture* found = find(id);
  if (!found) return;
  // Copied and erased before the handler runs, so that captures() is already false for this id
  // inside it.
  Capture c = *found;
  erase(id);
  PointerEvent e{id, p, c.pressPosition, p - c.last};
  UIControl* target = c.dragging ? live(c.drag) : live(c.press);
  if (!target) return;
  UIRect* r = target->rect();
  target->pointerUp(e, r && UIHitTest::reaches(*r, p));
}

void PointerRouter::cancel(int id) {
  Capture* found = find(id);
  if (!found) return;
  Capture c = *found;
  erase(id);
  PointerEvent e{id, c.last, c.pressPosition, {}};
  // Once dragging, the press control has already had its cancel, so only the drag control is told.
  UIControl* target = c.dragging ? live(c.drag) : live(c.press);
  if (target) target->pointerCancel(e);
}

}  // namespace sw
