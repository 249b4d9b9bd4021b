#include "engine/ui/Input.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIHitTest.h"
#include "engine/ui/UIRect.h"

namespace sw {

Input::Input(World& w) : Subsystem(w), router_(w) {}

void Input::pointerDown(int id, Vec2 p) { queue_.push_back({Kind::Down, id, p}); }
void Input::pointerMove(int id, Vec2 p) { queue_.push_back({Kind::Move, id, p}); }
void Input::pointerUp(int id, Vec2 p) { queue_.push_back({Kind::Up, id, p}); }
void Input::pointerCancel(int id) { queue_.push_back({Kind::Cancel, id, {}}); }
void Input::keyDown(Key k) { queue_.push_back({Kind::KeyDown, 0, {}, k}); }
void Input::keyUp(Key k) { queue_.push_back({Kind::KeyUp, 0, {}, k}); }

void Input::setScreenSize(Vec2 pixels) {
  if (pixels.x >= 1 && pixels.y >= 1) screen_ = pixels;
}

const Input::Pointer* Input::pointer(int id) const {
  for (auto& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

void Input::beginFrame() {
  pressed_.fill(false);
  released_.fill(false);
  // Handlers may feed new events (a test front-end, a replay); those wait for the next frame.
  std::vector<Event> events;
  events.swap(queue_);
  for (auto& e : events) handle(e);
}

void Input::handle(const Event& e) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == e.id; });
  switch (e.kind) {
    case Kind::Down:
      // A down for a pointer we think is still down means its up was lost: end it first.
      if (it != pointers_.end()) {
        router_.up(e.id, it->position);
        pointers_.erase(it);
      }
      pointers_.push_back({e.id, e.position, e.position});
      router_.down(e.id, e.position);
      break;
    case Kind::Move:
      if (it == pointers_.end()) break;  // a hovering mouse: nothing listens to it
      it->position = e.position;
      router_.move(e.id, e.position);
      break;
    case Kind::Up:
      if (it == pointers_.end()) break;
      pointers_.erase(it);
      router_.up(e.id, e.position);
      break;
    case Kind::Cancel:
      if (it == pointers_.end()) break;
      pointers_.erase(it);
      router_.cancel(e.id);
      break;
    case Kind::KeyDown:
      if (e.key == Key::None) break;
      if (!held_[index(e.key)]) {
        pressed_[index(e.key)] = true;
        clickButtonsOf(e.key);
      }
      held_[index(e.key)] = true;
      break;
    case Kind::KeyUp:
      if (e.key == Key::None) break;
      if (held_[index(e.key)]) released_[index(e.key)] = true;
      held_[index(e.key)] = false;
      break;
  }
}

void Input::clickButtonsOf(Key k) {
  std::vector<Button*> buttons;
  world().findAll(buttons);
  // The buttons shown as the key went down, each as a tap on its centre would find it: a click that
  // opens a page does not also press the page's button of the same key, and a page on top keeps the
  // keys of the buttons under it.
  std::erase_if(buttons, [&](Button* b) {
    return !(b->clickKey == k || (k == Key::Enter && b->enterClicks)) || !b->isActiveAndEnabled() ||
           !onTop(*b);
  });
  for (Button* b : buttons) b->click();  // click() skips hidden and non-interactable ones
}

bool Input::onTop(const Button& b) {
  UIRect* r = b.rect();
  if (!r) return true;  // not laid out on a canvas: nothing can cover it
  UIRect* top = UIHitTest::topmost(world(), r->screenRect().center());
  for (const Transform* t = top ? &top->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &b.gameObject()) return true;
  return false;
}

void Input::onSceneUnloaded() { router_.clear(); }

}  // namespace sw
