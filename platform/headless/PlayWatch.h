#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/scene/Ref.h"

namespace sw {

class World;
class GameObject;
class SoundLibrary;
class AudioSource;

// What a player would notice besides values and texts: the time scale, the sounds started (by
// name), analytics events with their data, and the pages of each canvas (the objects right under
// it) coming and going. Each call of trace writes what changed since the last one.
class PlayWatch {
 public:
  void trace(World& world, std::ostream& out, const std::string& stamp);
  // The analytics events raised so far, oldest first.
  static nlohmann::ordered_json analytics(World& world);
  static std::string pathOf(const GameObject& g);

 private:
  void sounds(SoundLibrary* library, const char* kind, std::ostream& out, const std::string& stamp);

  bool first_ = true;
  float timeScale_ = 1;
  double stoppedAt_ = 0;  // real time
  size_t analyticsSeen_ = 0;
  struct Heard {
    Ref<AudioSource> source;  // a source made since in the same place starts its own count
    uint32_t plays = 0;
  };
  std::map<const AudioSource*, Heard> plays_;
  std::map<std::string, bool> pages_;      // by path
  std::map<std::string, int> scrollerPages_;  // by path
};

}  // namespace sw
