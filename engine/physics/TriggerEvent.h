#pragma once
#include <cstdint>

namespace sw {

enum class TriggerPhase { Enter, Stay, Leave };

// One contact report between two proxies; `a` is the one with the lower serial.
struct TriggerEvent {
  TriggerPhase phase;
  uint32_t a;
  uint32_t b;
};

}  // namespace sw
