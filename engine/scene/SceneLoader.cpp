/*
 * Replaces the loaded scene with another in a fixed order. The new tree is fetched before the old
 * scene is unloaded, so a LoadError leaves the old one standing; references from outside are bound
 * before the objects awaken, so they can already be followed then.
 */
#include "engine/scene/SceneLoader.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneSource.h"
#include "engine/scene/World.h"

namespace sw {

void SceneLoader::loadPending() {
  if (pending_.empty()) return;
  // Emptied before loading, so that a request made during the load is kept for the next call.
  std::string name = std::move(pending_);
  pending_.clear();
  loadNow(name);
}

bool SceneLoader::loadNow(const std::string& name) {
  SceneSource* content = world_.content();
  if (!content) {
    Log::error("cannot load scene " + name + ": no content");
    return false;
  }
  const ObjectTemplate* tree = nullptr;
  try {
    tree = &content->scene(name);
  } catch (const LoadError& e) {
    Log::error(e.what());
    return false;
  }
  world_.unloadScene();
  active_ = name;
  auto objs = tree->build(world_);
  content->bindScene(name, objs);
  std::vector<GameObject*> roots;
  for (size_t i = 0; i < objs.size(); ++i)
    if (tree->objects()[i].parent < 0) roots.push_back(objs[i]);
  world_.awakenScene(roots);
  return true;
}

}  // namespace sw
