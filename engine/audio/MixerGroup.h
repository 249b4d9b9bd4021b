#pragma once
#include <string>

#include "engine/reflect/TypeBuilder.h"

namespace sw {

// A mixing stage. Its level multiplies the levels of the groups above it.
struct MixerGroup {
  SW_RECORD()

  std::string name;
  std::string parent;  // empty for the master group
  float volume = 0;    // decibels
};

}  // namespace sw
