#pragma once
#include <string>

#include "engine/reflect/TypeBuilder.h"

namespace sw {

class AudioClip;
class AudioSource;

// One named sound of a manager's list.
struct Sound {
  SW_RECORD()
  std::string name;
  AudioClip* clip = nullptr;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  AudioSource* source = nullptr;  // made by the manager at start-up
};

}  // namespace sw
