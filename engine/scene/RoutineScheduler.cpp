#include "engine/scene/RoutineScheduler.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Clock.h"

namespace sw {

RoutineHandle RoutineScheduler::start(Owner& owner, Routine routine) {
  Slot& s = slots_.emplace_back();
  s.id = nextId_++;
  s.owner = &owner;
  s.h = routine.release();
  owner.count_++;
  RoutineHandle handle{s.id};
  resume(slots_.size() - 1);
  return handle;
}

void RoutineScheduler::resume(size_t index) {
  Routine::Handle h = slots_[index].h;
  slots_[index].running = true;
  h.resume();
  Slot& s = slots_[index];  // the routine may have started others
  s.running = false;
  if (h.done() || s.stopRequested) {
    s.h = {};
    s.done = true;
    s.owner->count_--;
    ended_ = true;
    h.destroy();  // last: the routine's locals go, and may reach the list
    return;
  }
  auto& p = h.promise();
  s.wait = p.wait;
  s.frame = clock_.frameCount();
  if (p.wait == WaitKind::Seconds) s.resumeAt = clock_.time() + p.seconds;
}

void RoutineScheduler::run(WaitKind moment) {
  size_t n = slots_.size();
  for (size_t i = 0; i < n; ++i) {
    const Slot& s = slots_[i];
    if (s.done || s.running) continue;
    bool due = false;
    if (moment == WaitKind::EndOfFrame) {
      due = s.wait == WaitKind::EndOfFrame;
    } else if (s.frame < clock_.frameCount()) {
      // A timed wait, one of 0 seconds too, ends only in a frame in which game time passes.
      due = s.wait == WaitKind::Frame ||
            (s.wait == WaitKind::Seconds && clock_.frameDeltaTime() > 0 && clock_.time() >= s.resumeAt);
    }
    if (due) resume(i);
  }
  if (!ended_) return;
  ended_ = false;
  std::erase_if(slots_, [](const Slot& s) { return s.done && !s.running; });
}

void RoutineScheduler::end(size_t index) {
  Slot& s = slots_[index];
  if (s.running) {
    s.stopRequested = true;  // it ends when it next suspends
    return;
  }
  Routine::Handle h = std::exchange(s.h, {});
  s.done = true;
  s.owner->count_--;
  ended_ = true;
  h.destroy();  // last: the routine's locals go, and may reach the list
}

void RoutineScheduler::stop(Owner& owner, RoutineHandle handle) {
  if (!owner.any()) return;
  for (size_t i = 0, n = slots_.size(); i < n; ++i) {
    const Slot& s = slots_[i];
    if (s.id == handle.id && s.owner == &owner && !s.done && !s.stopRequested) end(i);
  }
}

void RoutineScheduler::stopAll(Owner& owner) {
  if (!owner.any()) return;
  for (size_t i = 0, n = slots_.size(); i < n; ++i) {
    const Slot& s = slots_[i];
    if (s.owner == &owner && !s.done && !s.stopRequested) end(i);
  }
}

void RoutineScheduler::endAll() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.done || !s.h) continue;
    s.done = true;
    std::exchange(s.h, {}).destroy();  // the routine's locals go, and may reach the list
  }
  slots_.clear();
}

}  // namespace sw
