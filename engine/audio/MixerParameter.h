#pragma once
#include <string>

#include "engine/reflect/TypeBuilder.h"

namespace sw {

// A mixer level the game may set by name, such as "MusicVolume"; it drives one group's volume.
struct MixerParameter {
  SW_RECORD()

  std::string name;
  std::string group;
};

}  // namespace sw
