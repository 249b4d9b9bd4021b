#pragma once
#include <string>

namespace sw {

// A mixing stage. Its level multiplies the levels of the groups above it.
struct MixerGroup {
  std::string name;
  std::string parent;  // empty for the master group
  float volume = 0;    // decibels
};

}  // namespace sw
