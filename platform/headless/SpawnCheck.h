#pragma once
#include <string>
#include <vector>

namespace sw {

class Content;

// Finds what would stop a level's waves or shots at run time: a spawner without waves, a wave
// enemy the scene's pools do not hold, no active spawn point, a pool entry without a template, a
// scene whose spawners and shooters have no pool, and content without any scene.
class SpawnCheck {
 public:
  // One line per fault, naming the scene and the object.
  static std::vector<std::string> errors(Content& content);
};

}  // namespace sw
