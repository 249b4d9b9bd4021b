#pragma once
#include <string>

namespace sw {

// A mixer level the game may set by name, such as "MusicVolume"; it drives one group's volume.
struct MixerParameter {
  std::string name;
  std::string group;
};

}  // namespace sw
