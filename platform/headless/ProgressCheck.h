#pragma once
#include <string>
#include <vector>

namespace sw {

class Content;

// Finds numbers that point outside the level-unlock list they go with: the save manager's three
// levels for more souls, the menu's covers (fewer than levels), and the level a spawner unlocks.
// The game skips each of them at run time; this says so before anything runs.
class ProgressCheck {
 public:
  // One line per fault, naming the template or scene, the object and the field.
  static std::vector<std::string> warnings(Content& content);
};

}  // namespace sw
