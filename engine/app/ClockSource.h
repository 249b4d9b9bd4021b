#pragma once
#include "engine/app/LocalDateTime.h"

namespace sw {

// Where features that follow the calendar (energy refill, the daily reward) read the local date
// and time, so tests can set it.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual LocalDateTime now() const = 0;
};

}  // namespace sw
