#pragma once
#include <cstdint>

#include "engine/app/ClockSource.h"

namespace sw {

// A clock that stands still until told to move, for tests.
class FakeClockSource : public ClockSource {
 public:
  FakeClockSource() = default;
  explicit FakeClockSource(LocalDateTime t) : now_(t) {}

  LocalDateTime now() const override { return now_; }
  void set(LocalDateTime t) { now_ = t; }
  void advance(std::int64_t seconds) { now_ = now_.addSeconds(seconds); }

 private:
  LocalDateTime now_;
};

}  // namespace sw
