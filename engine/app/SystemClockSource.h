#pragma once
#include "engine/app/ClockSource.h"

namespace sw {

// The machine's wall clock in its time zone.
class SystemClockSource : public ClockSource {
 public:
  LocalDateTime now() const override { return LocalDateTime::now(); }
};

}  // namespace sw
