#pragma once
#include <string>
#include <vector>

namespace sw {

class Content;

// Finds what melee hits, arrows and cannon blasts would have to skip: objects tagged
// "DamageableTower" or on the layer "Tower" without a TowerHealth, and tower health said to show
// a bar it has not got. Every template and scene is
// looked at as built, before anything runs.
class TowerHealthCheck {
 public:
  // One line per fault, naming the template or scene and the object.
  static std::vector<std::string> warnings(Content& content);
};

}  // namespace sw
