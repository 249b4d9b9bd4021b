#pragma once
#include <string>
#include <vector>

namespace sw {

class Content;

// Finds towers whose trigger volume reaches farther from the tower than its search radius: what
// enters that part of the volume wakes the tower while it is still outside the sphere the tower
// then searches, and is missed. Every template and scene is looked at as built, before anything
// runs, so values set by a scene over a template's count.
class TowerVolumeCheck {
 public:
  // One line per such volume, naming the template or scene, the object and the radius.
  static std::vector<std::string> warnings(Content& content);
};

}  // namespace sw
