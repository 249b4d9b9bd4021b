#pragma once
#include <memory>

#include "engine/app/ClockSource.h"
#include "engine/app/SystemClockSource.h"
#include "engine/scene/Subsystem.h"

namespace sw {

// The local date and time that behaviours following the calendar read (energy refill, the daily
// reward). The machine's clock unless the front-end sets another source: a run that must repeat
// gives one that follows the frames.
class WallClock : public Subsystem {
 public:
  explicit WallClock(World& w) : Subsystem(w), source_(std::make_unique<SystemClockSource>()) {}

  LocalDateTime now() const { return source_->now(); }
  void setSource(std::unique_ptr<ClockSource> source) { source_ = std::move(source); }
  ClockSource& source() { return *source_; }

 private:
  std::unique_ptr<ClockSource> source_;
};

}  // namespace sw
