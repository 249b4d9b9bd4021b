#pragma once
#include <cmath>
#include <cstdint>

#include "engine/app/ClockSource.h"
#include "engine/scene/Clock.h"

namespace sw {

// A wall clock for repeatable runs: a start time moved on by the frames' unscaled time, plus any
// jumps ahead (the game "closed" for a while).
class FrameClockSource : public ClockSource {
 public:
  FrameClockSource(LocalDateTime start, const Clock& frames) : start_(start), frames_(frames) {}

  LocalDateTime now() const override {
    return start_.addSeconds(jumped_ + static_cast<std::int64_t>(std::floor(frames_.unscaledTime())));
  }
  void jump(std::int64_t seconds) { jumped_ += seconds; }

 private:
  LocalDateTime start_;
  const Clock& frames_;
  std::int64_t jumped_ = 0;
};

}  // namespace sw
