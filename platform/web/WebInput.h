#pragma once
#include <vector>

#include "engine/math/Vec2.h"
#include "platform/controls/KeyboardControls.h"

namespace sw {

class Input;
class World;
class WebScreen;

// Feeds the page's touches, mouse and keys into the Input subsystem. Every finger is its own
// pointer (ids from 1, kept while the finger is down), so steering, firing and buttons work at the
// same time; the mouse is pointer 0. Keys work the on-screen controls as on the desktop.
class WebInput {
 public:
  WebInput(World& world, const WebScreen& screen);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // The page lost the fingers (hidden, switched away): every held pointer is cancelled and every
  // held key let go.
  void cancelAll();
  // Drags the stick for the held direction keys; call once before each frame.
  void update();
  int fingersDown() const { return int(fingers_.size()); }

  // Used by the page's event callbacks.
  void touchStart(long identifier, double cssX, double cssY);
  void touchMove(long identifier, double cssX, double cssY);
  void touchEnd(long identifier, double cssX, double cssY, bool cancelled);
  void mouseDown(double cssX, double cssY);
  void mouseMove(double cssX, double cssY);
  void mouseUp(double cssX, double cssY);
  // False when the key is not one the game reads.
  bool key(const char* code, bool down);

 private:
  struct Finger {
    long identifier;
    int pointer;
  };
  int pointerOf(long identifier) const;
  int freePointer() const;

  World& world_;
  Input& input_;
  const WebScreen& screen_;
  KeyboardControls keys_;
  std::vector<Finger> fingers_;
  bool mouseHeld_ = false;
};

}  // namespace sw
