#pragma once
#include <vector>

namespace sw {

class GameObject;

// The objects made by one building of a parsed tree, by their index in the tree: what parsed
// paths to objects resolve to.
struct InstanceContext {
  std::vector<GameObject*> objects;
};

}  // namespace sw
