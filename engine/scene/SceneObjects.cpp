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
  while (!marked_.empty()) {
    std::vector<GameObject*> list = std::move(marked_);
    marked_.clear();
    for (auto* g : list)
      if (g->lifeToken()) g->destroyTree(dead_);
  }
}

void SceneObjects::destroyUnkept() {
  std::vector<GameObject*> roots;
  for (auto& o : all_)
    if (o->lifeToken() && !o->transform().parent() && !o->keptAcrossLoads()) roots.push_back(o.get());
  for (auto* r : roots)
    if (r->lifeToken()) r->destroyTree(dead_);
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
  // The objects are deleted in creation order, their behaviours first.
  std::vector<GameObject*> list;
  auto first = std::lower_bound(all_.begin(), all_.end(), oldestObject,
                                [](const std::unique_ptr<GameObject>& o, uint64_t id) { return o->id() < id; });
  for (auto it = first; it != all_.end(); ++it)
    if (!(*it)->lifeToken()) list.push_back(it->release());
  all_.erase(std::remove(first, all_.end(), nullptr), all_.end());
  for (GameObject* d : list) d->dropComponents();
  for (GameObject* d : list) delete d;
}

void SceneObjects::clear() {
  // Behaviours may touch their objects while going.
  for (auto it = all_.rbegin(); it != all_.rend(); ++it) (*it)->dropComponents();
  all_.clear();
  marked_.clear();
  dead_.clear();
}

bool SceneObjects::findable(const GameObject& o) const {
  if (o.activeInHierarchy()) return true;
  if (!sceneAwakening_ || !o.born()) return false;
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

GameObject* SceneObjects::findWithTag(std::string_view tag) const {
  for (auto& o : all_)
    if (!o->destroyed() && o->tag() == tag && findable(*o)) return o.get();
  return nullptr;
}

void SceneObjects::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (auto& o : all_)
    if (!o->destroyed() && o->tag() == tag && findable(*o)) out.push_back(o.get());
}

GameObject* SceneObjects::findByName(std::string_view name) const {
  for (auto& o : all_)
    if (o->lifeToken() && o->name() == name) return o.get();
  return nullptr;
}

}  // namespace sw
