#pragma once
#include <string>
#include <vector>

namespace sw {

class Content;

// Finds names of scenes that the content asks for but does not hold: a level of the unlock list,
// a button or an event response that goes to a scene ("GoToScene"). The menu would load nothing.
class SceneNameCheck {
 public:
  // One line per fault, naming the asset and its field, or the scene, the object and the list.
  static std::vector<std::string> errors(Content& content);
};

}  // namespace sw
