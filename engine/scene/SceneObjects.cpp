/*
 * Owns the scene objects and takes them through destruction in stages: destroy marks,
 * destroyMarked and destroyUnkept end whole trees and gather them in `dead_`, and collect frees
 * the memory. An object without a life token is dead but still readable until collect. Ids rise
 * with creation, so `all_` and the tag lists stay sorted by id, which the binary searches rely on.
 */
#include "engine/scene/SceneObjects.h"

#include <algorithm>

#include "engine/scene/Behaviour.h"
#include "engine/scene/BehaviourLists.h"

namespace sw {

GameObject& SceneObjects::make(World& world, std::string name) {
  return *all_.emplace_back(std::make_unique<GameObject>(world, std::move(name), nextId_++));
}

void SceneObjects::destroy(GameObject& obj) {
  if (obj.destroyed()) return;
  obj.markForDestruction();
  marked_.push_back(&obj);
}

void SceneObjects::destroyMarked() {
  // Destroying a tree may mark further objects, so this repeats until none are left, each time on
  // a list moved out of reach of new marks. An object that already went with its parent's tree has
  // no life token and is skipped.
  while (!marked_.empty()) {
    std::vector<GameObject*> list = std::move(marked_);
    marked_.clear();
    for (auto* g : list)
      if (g->lifeToken()) g->destroyTree(dead_);
  }
}

void SceneObjects::destroyUnkept() {
  // Roots are gathered first, so that `all_` may grow while the trees are being destroyed.
  std::vector<GameObject*> roots;
  for (auto& o : all_)
    if (o->lifeToken() && !o->transform().parent() && !o->keptAcrossLoads()) roots.push_back(o.get());
  for (auto* r : roots)
    if (r->lifeToken()) r->destroyTree(dead_);
  // Objects marked earlier may have gone with these trees; their pointers must not remain once
  // collect frees them.
  std::erase_if(marked_, [](GameObject* g) { return !g->lifeToken(); });
}

void SceneObjects::collect() {
  // The lists are in creation order and the dead are mostly young: the passes start at the oldest.
  uint64_t oldestObject = UINT64_MAX, oldestBehaviour = UINT64_MAX;
  for (GameObject* g : dead_) {
    oldestObject = std::min(oldestObject, g->id());
    for (auto& c : g->components()) oldestBehaviour = std::min(oldestBehaviour, c.behaviour->serial());
  }
  lists_.removeGone(oldestBehaviour);
  dead_.clear();
  // This reads the dead objects, so it has to come before they are deleted.
  for (auto& [tag, list] : byTag_) std::erase_if(list, [](GameObject* g) { return !g->lifeToken(); });
  // The objects are deleted in creation order, their behaviours first.
  std::vector<GameObject*> list;
  // With ids 1 to 1000 and 990 the oldest dead, the search starts at 990 and leaves the 989 before
  // it untouched.
  auto first = std::lower_bound(all_.begin(), all_.end(), oldestObject,
                                [](const std::unique_ptr<GameObject>& o, uint64_t id) { return o->id() < id; });
  for (auto it = first; it != all_.end(); ++it)
    if (!(*it)->lifeToken()) list.push_back(it->release());
  all_.erase(std::remove(first, all_.end(), nullptr), all_.end());
  // Every dead object drops its behaviours before the first is deleted, so a behaviour going away
  // can still reach the other dead objects.
  for (GameObject* d : list) d->dropComponents();
  for (GameObject* d : list) delete d;
}

void SceneObjects::clear() {
  // Behaviours may touch their objects while going.
  for (auto it = all_.rbegin(); it != all_.rend(); ++it) (*it)->dropComponents();
  all_.clear();
  marked_.clear();
  dead_.clear();
  byTag_.clear();
}

bool SceneObjects::findable(const GameObject& o) const {
  if (o.activeInHierarchy()) return true;
  if (!sceneAwakening_ || !o.born()) return false;
  // Each object up the chain must be switched on itself: one inactive parent hides all below it.
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

// Call it after the tag has changed, as the new list is chosen by `obj.tag()`. Inserting by id
// keeps creation order: 5 goes between 3 and 9.
void SceneObjects::retagged(GameObject& obj, const std::string& from) {
  auto byId = [](const GameObject* g, uint64_t id) { return g->id() < id; };
  if (auto it = byTag_.find(from); it != byTag_.end()) {
    auto at = std::lower_bound(it->second.begin(), it->second.end(), obj.id(), byId);
    if (at != it->second.end() && *at == &obj) it->second.erase(at);
  }
  if (obj.tag() == "Untagged") return;
  auto& list = byTag_[obj.tag()];
  list.insert(std::lower_bound(list.begin(), list.end(), obj.id(), byId), &obj);
}

// `visit` returns false to stop. It must not make or retag objects, as that could change the list
// being walked.
template <class F>
void SceneObjects::visitTagged(std::string_view tag, F visit) const {
  auto found = [&](GameObject* o) { return !o->destroyed() && o->tag() == tag && findable(*o); };
  // Most objects are untagged: they are not listed by tag.
  if (tag == "Untagged") {
    for (auto& o : all_)
      if (found(o.get()) && !visit(o.get())) return;
  } else if (auto it = byTag_.find(std::string(tag)); it != byTag_.end()) {
    for (GameObject* o : it->second)
      if (found(o) && !visit(o)) return;
  }
}

GameObject* SceneObjects::findWithTag(std::string_view tag) const {
  GameObject* first = nullptr;
  visitTagged(tag, [&](GameObject* o) {
    first = o;
    return false;
  });
  return first;
}

void SceneObjects::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  visitTagged(tag, [&](GameObject* o) {
    out.push_back(o);
    return true;
  });
}

// Gives the oldest living match, inactive objects included.
GameObject* SceneObjects::findByName(std::string_view name) const {
  for (auto& o : all_)
    if (o->lifeToken() && o->name() == name) return o.get();
  return nullptr;
}

}  // namespace sw
