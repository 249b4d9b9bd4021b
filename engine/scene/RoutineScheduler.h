#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Routine.h"

namespace sw {

class Clock;

// The world's started routines, resumed at the frame's routine moments in the order they were
// started. Slots are kept by value and found by index: a routine that starts another while it runs
// may move them.
class RoutineScheduler {
 public:
  // What a behaviour holds of its routines: how many are under way, so that stopping them all
  // skips the list when there is none.
  class Owner {
   public:
    bool any() const { return count_ > 0; }

   private:
    friend class RoutineScheduler;
    int count_ = 0;
  };

  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler() { endAll(); }
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait.
  RoutineHandle start(Owner& owner, Routine routine);
  void stop(Owner& owner, RoutineHandle handle);
  void stopAll(Owner& owner);
  // Resumes the routines whose wait is over: at the frame's routine moment those waiting for a
  // frame or for seconds (wait Frame), at its end those waiting for the end (wait EndOfFrame).
  void run(WaitKind moment);
  // Ends every routine still pending, as the world goes.
  void endAll();

 private:
  struct Slot {
    uint64_t id = 0;
    Owner* owner = nullptr;
    Routine::Handle h;
    double resumeAt = 0;
    uint64_t frame = 0;
    WaitKind wait = WaitKind::None;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
  };
  void resume(size_t index);
  void end(size_t index);

  const Clock& clock_;
  uint64_t nextId_ = 1;
  std::vector<Slot> slots_;  // in the order they were started
  bool ended_ = false;       // some slots are done and wait to be closed up
};

}  // namespace sw
