#pragma once
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sw {

// An object's path from its scene root, "Towers/Slow", as level data names it.
inline std::string objectPath(const GameObject& g) {
  std::string path = g.name();
  for (const Transform* t = g.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace sw
