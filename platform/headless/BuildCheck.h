#pragma once
#include <string>
#include <vector>

namespace sw {

class Content;

// Finds what a buy would refuse at run time: ground squares (colliders tagged "Ground") without
// the two behaviours a build reads and writes, and buy buttons whose click builds nothing that is
// a tower with health. Every template and scene is looked at as built, before anything runs.
class BuildCheck {
 public:
  // One line per fault, naming the template or scene and the object.
  static std::vector<std::string> warnings(Content& content);
};

}  // namespace sw
