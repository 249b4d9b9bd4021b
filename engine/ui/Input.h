#pragma once
#include <array>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Subsystem.h"
#include "engine/ui/Key.h"
#include "engine/ui/PointerRouter.h"

namespace sw {

class Button;

// Touch, mouse and key input. Front-ends, tests and the headless runner feed events at any time;
// they wait in a queue and are handled, in the order they came, at the start of the next frame
// (beginFrame), so what the game sees never depends on when between frames an event arrived.
// Pointer events are routed to the UI controls under them (see PointerRouter).
class Input : public Subsystem {
 public:
  struct Pointer {
    int id = 0;
    Vec2 position;
    Vec2 pressPosition;
  };

  explicit Input(World& w);
  // Before the other subsystems: the frame's input is known before anything else runs.
  int priority() const override { return -100; }

  void pointerDown(int id, Vec2 position);
  void pointerMove(int id, Vec2 position);
  void pointerUp(int id, Vec2 position);
  // The system took the touch away (a call, a gesture): like an up that clicks nothing.
  void pointerCancel(int id);
  void keyDown(Key k);
  void keyUp(Key k);
  // Takes effect at once; layout reads it whenever it is asked for.
  void setScreenSize(Vec2 pixels);
  Vec2 screenSize() const { return screen_; }

  bool keyHeld(Key k) const { return held_[index(k)]; }
  // Went down or up during this frame's dispatch.
  bool keyPressed(Key k) const { return pressed_[index(k)]; }
  bool keyReleased(Key k) const { return released_[index(k)]; }
  // Pointers now down, in the order they went down.
  const std::vector<Pointer>& pointers() const { return pointers_; }
  const Pointer* pointer(int id) const;
  // True while a pointer that went down on a UI element is held: the game ignores such touches.
  bool pointerOnUI(int id) const { return router_.captures(id); }
  size_t queuedEvents() const { return queue_.size(); }

  void beginFrame() override;
  void onSceneUnloaded() override;

  PointerRouter& router() { return router_; }

 private:
  enum class Kind { Down, Move, Up, Cancel, KeyDown, KeyUp };
  struct Event {
    Kind kind;
    int id = 0;
    Vec2 position;
    Key key = Key::Up;
  };
  static int index(Key k) { return k == Key::None ? 0 : static_cast<int>(k); }
  void handle(const Event& e);
  // Clicks the shown buttons that key clicks (Enter also the pages' default buttons).
  void clickButtonsOf(Key k);
  bool onTop(const Button& b);

  Vec2 screen_{1920, 1080};
  std::vector<Event> queue_;
  std::vector<Pointer> pointers_;
  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> pressed_{};
  std::array<bool, kKeyCount> released_{};
  PointerRouter router_;
};

}  // namespace sw
