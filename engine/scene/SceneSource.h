#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Interfaces.h"
#include "engine/scene/LayerTable.h"

namespace sw {

class GameObject;
class ObjectTemplate;

// Where a World finds the scenes it loads by name, and the project's layer names. Layers above
// reach the rest of what a source holds through Interfaces::as.
class SceneSource : public Interfaces {
 public:

  virtual const LayerTable& layers() const = 0;
  // Parses a scene the first time it is asked for; throws LoadError for bad data.
  virtual const ObjectTemplate& scene(const std::string& name) = 0;
  // Told of the objects of scene `name`, just built (in tree order), so that references into the
  // scene from outside it can find them.
  virtual void bindScene(std::string_view name, const std::vector<GameObject*>& objects) = 0;
};

}  // namespace sw
