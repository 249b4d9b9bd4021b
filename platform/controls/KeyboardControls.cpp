/*
 * Turns key events into pointer events on the Input system, so that on-screen controls react as if
 * touched. keyDown and keyUp work the fire and choice pointers at once, but only record the
 * direction keys; the stick itself moves in update, which reads that record. The points where the
 * fire and choice pointers went down are kept, so the matching up lands on the same spot even if
 * the layout has moved.
 */
#include "platform/controls/KeyboardControls.h"

#include <cmath>
#include <optional>

#include "engine/scene/World.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Input.h"
#include "engine/ui/UIRect.h"
#include "game/level/PauseManager.h"
#include "game/upgrades/RandomUpgradeSelect.h"

namespace sw {

namespace {
// The result indexes held_, and -1 means the key does not steer.
int directionSlot(Key k) {
  switch (k) {
    case Key::W:
    case Key::Up:
      return 0;
    case Key::S:
    case Key::Down:
      return 1;
    case Key::A:
    case Key::Left:
      return 2;
    case Key::D:
    case Key::Right:
      return 3;
    default:
      return -1;
  }
}

int choicePlace(Key k) {
  switch (k) {
    case Key::Digit1:
      return 0;
    case Key::Digit2:
      return 1;
    case Key::Digit3:
      return 2;
    default:
      return -1;
  }
}

// The middle of the place on the screen, if an upgrade choice is open and has it.
std::optional<Vec2> choicePlaceAt(World& w, int place) {
  RandomUpgradeSelect* choice = w.findFirst<RandomUpgradeSelect>();
  // With only two markers, place 2 (the key 3) has no point, so that key touches nothing.
  if (!choice || place >= static_cast<int>(choice->buttonsPos.size())) return std::nullopt;
  GameObject* marker = choice->buttonsPos[static_cast<size_t>(place)];
  UIRect* r = marker && marker->activeInHierarchy() ? marker->getComponent<UIRect>() : nullptr;
  if (!r) return std::nullopt;
  return r->screenRect().center();
}

HoldButton* fireButton(World& w) {
  GameObject* g = w.findByName("FireButton");
  return g && g->activeInHierarchy() ? g->getComponent<HoldButton>() : nullptr;
}
}  // namespace

Vec2 KeyboardControls::direction() const {
  // Opposite keys cancel out: A and D together give x = 0.
  Vec2 d{(held_[3] ? 1.0f : 0.0f) - (held_[2] ? 1.0f : 0.0f),
         (held_[0] ? 1.0f : 0.0f) - (held_[1] ? 1.0f : 0.0f)};
  float m = d.magnitude();
  // W and D give (1, 1) with length 1.41, scaled to about (0.71, 0.71), so a diagonal pushes no
  // harder than a single key. The zero case is kept apart to avoid dividing by zero.
  return m > 0 ? d / m : Vec2{};
}

void KeyboardControls::keyDown(World& w, Key k) {
  Input& input = w.system<Input>();
  input.keyDown(k);
  if (int s = directionSlot(k); s >= 0) held_[s] = true;
  if (k == Key::Escape) togglePause(w);
  // The number keys share one pointer, so a second number pressed while the first is held is
  // ignored.
  if (int place = choicePlace(k); place >= 0 && choiceKey_ < 0) {
    // A finger on the place: whatever control lies on top there takes it, as a touch would.
    if (auto at = choicePlaceAt(w, place)) {
      choiceAt_ = *at;
      input.pointerDown(kChoicePointer, choiceAt_);
      choiceKey_ = static_cast<int>(k);
    }
  }
  // fireDown_ is set only once a pointer really went down, so Space without a visible fire button
  // sends no stray up later.
  if (k == Key::Space && !fireDown_) {
    if (HoldButton* b = fireButton(w)) {
      if (UIRect* r = b->rect()) {
        fireAt_ = r->screenRect().center();
        input.pointerDown(kFirePointer, fireAt_);
        fireDown_ = true;
      }
    }
  }
}

void KeyboardControls::togglePause(World& w) {
  PauseManager* pause = w.findFirst<PauseManager>();
  if (!pause) return;
  // An open pause screen closes whatever the time scale is; opening one requires a running game.
  if (pause->showsPause())
    pause->ResumeGame();
  else if (w.timeScale() > 0)
    pause->PauseGame();
  // Otherwise a death or a choice holds the game stopped, and its own screen decides.
}

void KeyboardControls::keyUp(World& w, Key k) {
  Input& input = w.system<Input>();
  input.keyUp(k);
  if (int s = directionSlot(k); s >= 0) held_[s] = false;
  if (k == Key::Space && fireDown_) {
    input.pointerUp(kFirePointer, fireAt_);
    fireDown_ = false;
  }
  // Only the key that began the touch ends it; releasing another number key leaves it down.
  if (static_cast<int>(k) == choiceKey_) {
    input.pointerUp(kChoicePointer, choiceAt_);
    choiceKey_ = -1;
  }
}

void KeyboardControls::releaseAll(World& w) {
  Input& input = w.system<Input>();
  // Also the keys still queued: an up for a key that is not held changes nothing.
  for (int i = 0; i < kKeyCount; ++i) input.keyUp(static_cast<Key>(i));
  if (fireDown_) input.pointerUp(kFirePointer, fireAt_);
  fireDown_ = false;
  // Cancelled, where keyUp would lift it: losing the keyboard is not the end of a deliberate
  // press.
  if (choiceKey_ >= 0) input.pointerCancel(kChoicePointer);
  choiceKey_ = -1;
  for (bool& h : held_) h = false;
  // With held_ cleared the direction is zero, so this lifts the stick now instead of at the next
  // frame.
  update(w);
}

void KeyboardControls::update(World& w) {
  Input& input = w.system<Input>();
  Vec2 d = direction();
  if (d.x == 0 && d.y == 0) {
    if (stickDown_) input.pointerUp(kStickPointer, stickOrigin_ + lastSent_);
    stickDown_ = false;
    return;
  }
  FloatingJoystick* stick = w.findFirst<FloatingJoystick>();
  UIRect* area = stick ? stick->rect() : nullptr;
  if (!area) return;
  // handleRange is scaled to screen units: a range of 50 at scale 2 with D held gives the offset
  // (100, 0).
  Vec2 offset = d * (stick->handleRange * area->scale());
  if (!stickDown_) {
    // The origin is fixed when the drag begins, and all later moves are measured from it.
    stickOrigin_ = area->screenRect().center();
    input.pointerDown(kStickPointer, stickOrigin_);
    stickDown_ = true;
  } else if (offset == lastSent_) {
    // Keys held unchanged send no further moves. A new drag skips this comparison, so its first
    // move goes out even when it equals the last one of the previous drag.
    return;
  }
  input.pointerMove(kStickPointer, stickOrigin_ + offset);
  lastSent_ = offset;
}

}  // namespace sw
