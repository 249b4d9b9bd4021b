#pragma once
#include "engine/math/Vec2.h"
#include "engine/ui/Key.h"

namespace sw {

class World;

// Keys as a phone's thumbs, for the desktop and the browser: WASD or the arrows drag the on-screen
// joystick from the centre of its area, Space holds the control named "FireButton", Escape opens
// and closes the pause screen, 1, 2 and 3 touch the first, second and third place of an open upgrade
// choice. Every key also goes to the Input subsystem as itself. The stick and
// the fire control are worked with pointers of their own, so that the mouse or a finger can still
// use the rest of the UI at the same time.
class KeyboardControls {
 public:
  static constexpr int kStickPointer = 90;
  static constexpr int kFirePointer = 91;
  static constexpr int kChoicePointer = 92;

  void keyDown(World& w, Key k);
  void keyUp(World& w, Key k);
  // Drags the stick to follow the held direction keys; call once before each frame.
  void update(World& w);
  // The window lost the keyboard: every held key comes up, the stick and the fire control let go.
  void releaseAll(World& w);

  // The direction the held keys point at, x right and y up, of length 1 or 0.
  Vec2 direction() const;
  // Through the level's pause manager; a stop it did not make is left alone.
  static void togglePause(World& w);
  bool stickHeld() const { return stickDown_; }
  bool firing() const { return fireDown_; }

 private:
  bool held_[4] = {};  // up, down, left, right
  bool stickDown_ = false;
  Vec2 stickOrigin_;
  Vec2 lastSent_;
  bool fireDown_ = false;
  Vec2 fireAt_;
  // A place of the upgrade choice touched by its number key, until that key comes up.
  int choiceKey_ = -1;
  Vec2 choiceAt_;
};

}  // namespace sw
