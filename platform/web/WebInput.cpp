/*
 * Turns browser events into pointer and key calls for the game. The callbacks arrive with the
 * WebInput object as their user data and forward to its public methods, which map browser finger
 * identifiers to small pointer numbers and CSS positions to canvas pixels. Touches and mouse go
 * straight to Input, while keys pass through keys_, which also needs update once a frame. Fingers
 * and the mouse are remembered while down, so moves and releases without a known press are
 * dropped.
 */
#include "platform/web/WebInput.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/Key.h"
#include "platform/web/WebScreen.h"

namespace sw {

namespace {
constexpr int kMousePointer = 0;

// The browser's code names a key by its place on the keyboard, not by the letter printed on it, so
// the W, A, S and D positions hold on other layouts. Number pad keys share the Key of their main
// counterparts.
std::optional<Key> keyFor(const char* code) {
  static const struct {
    const char* code;
    Key key;
  } keys[] = {{"ArrowUp", Key::Up},       {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left},
              {"ArrowRight", Key::Right}, {"KeyW", Key::W},         {"KeyA", Key::A},
              {"KeyS", Key::S},           {"KeyD", Key::D},         {"Space", Key::Space},
              {"Escape", Key::Escape},    {"Enter", Key::Enter},    {"NumpadEnter", Key::Enter},
              {"Digit1", Key::Digit1},    {"Digit2", Key::Digit2},  {"Digit3", Key::Digit3},
              {"Digit4", Key::Digit4},    {"Digit5", Key::Digit5},  {"Numpad1", Key::Digit1},
              {"Numpad2", Key::Digit2},   {"Numpad3", Key::Digit3}, {"Numpad4", Key::Digit4},
              {"Numpad5", Key::Digit5},   {"KeyL", Key::L}};
  for (auto& k : keys)
    if (std::strcmp(code, k.code) == 0) return k.key;
  return std::nullopt;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* self = static_cast<WebInput*>(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event also lists fingers that did not change; without this test, lifting one finger
    // would end the others as well.
    if (!t.isChanged) continue;
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        self->touchStart(t.identifier, t.clientX, t.clientY);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        self->touchMove(t.identifier, t.clientX, t.clientY);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        self->touchEnd(t.identifier, t.clientX, t.clientY, false);
        break;
      default:
        self->touchEnd(t.identifier, t.clientX, t.clientY, true);
        break;
    }
  }
  return EM_TRUE;  // no scrolling, zooming or imitation mouse events
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* self = static_cast<WebInput*>(user);
  // Only the main button plays. Moves are let through, since their button field does not tell what
  // is held.
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      self->mouseDown(e->clientX, e->clientY);
      break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      self->mouseMove(e->clientX, e->clientY);
      break;
    default:
      self->mouseUp(e->clientX, e->clientY);
      break;
  }
  return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  // Auto-repeat does not press the key again, but a known key is still claimed, so holding an
  // arrow or Space does not scroll the page.
  if (e->repeat) return keyFor(e->code) ? EM_TRUE : EM_FALSE;
  return static_cast<WebInput*>(user)->key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* user) {
  static_cast<WebInput*>(user)->cancelAll();
  return EM_FALSE;
}
}  // namespace

// The browser keeps this object's address as user data, so it must stay where it is until its
// listeners are removed.
WebInput::WebInput(World& world, const WebScreen& screen)
    : world_(world), input_(world.system<Input>()), screen_(screen) {
  const char* canvas = "#canvas";
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
  // Moves and the release are heard on the whole page, so a drag that leaves the canvas still ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onBlur);
}

// Removes every listener registered through Emscripten's HTML5 API, including those set elsewhere
// in the program.
WebInput::~WebInput() { emscripten_html5_remove_all_event_listeners(); }

int WebInput::pointerOf(long identifier) const {
  for (auto& f : fingers_)
    if (f.identifier == identifier) return f.pointer;
  return -1;
}

// Returns the lowest number from 1 that no finger holds: with 1 and 3 down, the next finger gets
// 2. The loop ends because only finitely many fingers are down.
int WebInput::freePointer() const {
  for (int p = 1;; ++p)
    if (std::none_of(fingers_.begin(), fingers_.end(), [p](const Finger& f) { return f.pointer == p; }))
      return p;
}

void WebInput::touchStart(long identifier, double cssX, double cssY) {
  if (pointerOf(identifier) >= 0) return;  // a start we already heard
  int p = freePointer();
  fingers_.push_back({identifier, p});
  input_.pointerDown(p, screen_.toPixels(cssX, cssY));
}

void WebInput::touchMove(long identifier, double cssX, double cssY) {
  int p = pointerOf(identifier);
  if (p >= 0) input_.pointerMove(p, screen_.toPixels(cssX, cssY));
}

void WebInput::touchEnd(long identifier, double cssX, double cssY, bool cancelled) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [&](const Finger& f) { return f.identifier == identifier; });
  if (it == fingers_.end()) return;
  // The number is copied out first, because erasing the entry makes the iterator invalid.
  int p = it->pointer;
  fingers_.erase(it);
  if (cancelled)
    input_.pointerCancel(p);
  else
    input_.pointerUp(p, screen_.toPixels(cssX, cssY));
}

void WebInput::mouseDown(double cssX, double cssY) {
  if (mouseHeld_) return;
  mouseHeld_ = true;
  input_.pointerDown(kMousePointer, screen_.toPixels(cssX, cssY));
}

void WebInput::mouseMove(double cssX, double cssY) {
  // Moves without a held button are ignored, so the game sees no hovering.
  if (mouseHeld_) input_.pointerMove(kMousePointer, screen_.toPixels(cssX, cssY));
}

void WebInput::mouseUp(double cssX, double cssY) {
  // The release is heard on the whole page, so it may belong to a press that began outside the
  // canvas.
  if (!mouseHeld_) return;
  mouseHeld_ = false;
  input_.pointerUp(kMousePointer, screen_.toPixels(cssX, cssY));
}

bool WebInput::key(const char* code, bool down) {
  auto k = keyFor(code);
  // False lets the browser keep its own use of keys the game does not read.
  if (!k) return false;
  if (down)
    keys_.keyDown(world_, *k);
  else
    keys_.keyUp(world_, *k);
  return true;
}

void WebInput::update() { keys_.update(world_); }

// Cancels instead of releasing, so Input is not told of an ordinary pointerUp. The records are
// cleared too, so a late touch end or mouse release finds nothing and is ignored.
void WebInput::cancelAll() {
  for (auto& f : fingers_) input_.pointerCancel(f.pointer);
  fingers_.clear();
  if (mouseHeld_) input_.pointerCancel(kMousePointer);
  mouseHeld_ = false;
  keys_.releaseAll(world_);
}

}  // namespace sw
