#pragma once
#include <string>
#include <vector>

namespace sw {

class Content;

// Finds ground squares that a tower may still be built on while a solid object of the same scene
// stands on them, so that the tower would stand in it. Squares marked as built on in the data
// are taken already; moving things (physics bodies), trigger volumes, inactive objects and the
// other squares do not count, and a wall that only touches a square's edge is clear of it.
class SquareClearanceCheck {
 public:
  // One line for each square and what stands on it, naming the scene and both objects.
  static std::vector<std::string> warnings(Content& content);
};

}  // namespace sw
