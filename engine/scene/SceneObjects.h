#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/GameObject.h"

namespace sw {

class BehaviourLists;
class World;

// The world's scene objects in creation order: making them, their destruction at the end of the
// frame, the collection of the dead, and finding them by name and tag.
class SceneObjects {
 public:
  explicit SceneObjects(BehaviourLists& lists) : lists_(lists) {}
  ~SceneObjects() { clear(); }
  SceneObjects(const SceneObjects&) = delete;
  SceneObjects& operator=(const SceneObjects&) = delete;

  GameObject& make(World& world, std::string name);
  // Marks the object and its tree, to go with the others at the end of the frame.
  void destroy(GameObject& obj);
  // The objects marked for destruction go now, with their trees.
  void destroyMarked();
  // Every tree whose root is not kept across loads goes now.
  void destroyUnkept();
  // Destroyed objects stay in memory, marked dead, until there are enough of them to be worth
  // closing up the lists for.
  bool collectDue() const { return !dead_.empty() && (dead_.size() >= 256 || dead_.size() * 4 >= all_.size()); }
  // Frees the dead and takes them and their behaviours out of the lists, whose frame moments must
  // be closed up first.
  void collect();
  // Deletes everything: behaviours first, children's before their parents', then the objects.
  void clear();

  const std::vector<std::unique_ptr<GameObject>>& all() const { return all_; }
  // Set while a loaded scene's objects come to life: tag lookups then also find the objects its
  // data holds active that have not come to life yet.
  void setSceneAwakening(bool on) { sceneAwakening_ = on; }
  bool sceneAwakening() const { return sceneAwakening_; }
  GameObject* findWithTag(std::string_view tag) const;
  void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  GameObject* findByName(std::string_view name) const;
  // The object's tag was `from` and now is its own.
  void retagged(GameObject& obj, const std::string& from);

 private:
  bool findable(const GameObject& o) const;
  // Visits the findable objects of that tag in creation order while `visit` says to go on.
  template <class F>
  void visitTagged(std::string_view tag, F visit) const;

  BehaviourLists& lists_;
  bool sceneAwakening_ = false;
  uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<GameObject>> all_;
  std::vector<GameObject*> marked_;
  std::vector<GameObject*> dead_;  // destroyed, not yet taken out of the lists
  // The tagged objects by tag, in creation order, so that a lookup by tag visits only those.
  std::unordered_map<std::string, std::vector<GameObject*>> byTag_;
};

}  // namespace sw
