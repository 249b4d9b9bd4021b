#pragma once
#include <string>
#include <vector>

namespace sw {

class Content;

// Finds what would make ranged enemies' shots come to nothing: a scene that pools a shooter but
// not its projectile's key, cannon balls that cannot move, and a scene that pools cannon balls
// but has no camera shake for their blasts.
class RangedShotCheck {
 public:
  // One line per fault, naming the template or scene and the object.
  static std::vector<std::string> warnings(Content& content);
};

}  // namespace sw
