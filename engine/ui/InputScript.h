#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

namespace sw {

class World;

// Timed input for unattended runs, fed through the Input subsystem exactly as fingers and keys
// would be. One command per line, at a time in seconds since the run began (real time, so a
// paused game still takes input):
//
//   0.5  joystick 0 1         deflect the on-screen joystick (x right, y up, each -1..1); 0 0 lets go
//   1    hold FireButton      press and keep holding the control on the object at that path
//   9    release FireButton
//   12   press Canvas/Buy     tap: down now, up on the next frame
//   12   await Canvas/Menu/A  from then on, wait until a control that no await has tapped yet shows
//                             at the middle of that object (active), and tap it there; the lines
//                             after it go on meanwhile
//   14   key down Space       (key up NAME likewise; keys: Up Down Left Right W A S D Space Escape Enter 1-5
//   L)
//   15   slider Canvas/Music 0.5   drag the slider at that path to the value, as a finger would
//   16   swipe Canvas/Levels left  swipe the page scroller there one page on (left) or back (right)
//   17   clock +86400         the wall clock jumps ahead that many seconds (the game left closed)
//
// Blank lines and text after '#' are ignored. Lines are at most kMaxLineLength bytes and a
// script at most kMaxBytes.
class InputScript {
 public:
  static constexpr size_t kMaxLineLength = 512;
  static constexpr size_t kMaxBytes = 1 << 20;

  struct Command {
    double time = 0;
    std::string verb;  // joystick, hold, release, press, await, keydown, keyup, slider, swipe, clock
    std::string target;
    Vec2 value;
    int line = 0;
  };

  // Throws std::runtime_error naming the line of a bad command; the message quotes at most a
  // short printable excerpt of what the line held.
  static InputScript parse(const std::string& text);
  // Throws std::runtime_error too for a path that is not a readable file.
  static InputScript load(const std::string& path);

  // Feeds every command due at `elapsed` seconds; call once before each frame.
  void feed(World& world, double elapsed);
  // Who moves the wall clock for "clock" lines; without one they are reported and skipped.
  void setClockJump(std::function<void(double seconds)> jump) { clockJump_ = std::move(jump); }
  bool finished() const { return next_ >= commands_.size() && pendingUps_.empty() && awaiting_.empty(); }
  const std::vector<Command>& commands() const { return commands_; }

 private:
  struct PendingUp {
    int pointer;
    Vec2 at;
  };
  std::optional<Vec2> centreOf(World& world, const std::string& path, int line);
  void tap(World& world, Vec2 at);
  // Taps the first awaited control that has shown up, if any.
  void tapAwaited(World& world);
  void joystick(World& world, Vec2 v, int line);
  void slider(World& world, const Command& c);
  void swipe(World& world, const Command& c);

  std::vector<Command> commands_;
  size_t next_ = 0;
  std::vector<PendingUp> pendingUps_;
  std::vector<Command> awaiting_;
  std::vector<uint64_t> awaitTapped_;  // objects the awaits have tapped
  struct Held {
    std::string target;
    int pointer;
    Vec2 at;
  };
  std::vector<Held> held_;
  bool stickDown_ = false;
  Vec2 stickOrigin_;
  int nextPointer_ = 10;
  std::function<void(double)> clockJump_;
};

}  // namespace sw
