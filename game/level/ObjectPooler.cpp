#include "game/level/ObjectPooler.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace sw {

Ref<ObjectPooler> ObjectPooler::SharedInstance;

void ObjectPooler::onCreate() { SharedInstance = this; }

void ObjectPooler::onStart() {
  _pooledObjects.clear();
  free_.clear();
  for (auto& item : _itemsToPool) {
    if (!item._objectToPool) {
      Log::error("ObjectPooler on " + gameObject().name() + ": an entry has no template");
      continue;
    }
    for (int i = 0; i < item._amountToPool; ++i) makeCopy(*item._objectToPool);
  }
  filled_ = true;
}

GameObject* ObjectPooler::makeCopy(const ObjectTemplate& t) {
  GameObject& g = world().instantiate(t);
  size_t index = _pooledObjects.size();
  _pooledObjects.push_back(&g);
  Ref<ObjectPooler> self = this;
  FreeSlots* freeOfTag = &free_[g.tag()];
  g.setActivityObserver([self, freeOfTag, index](GameObject&, bool active) {
    if (!self) return;  // the pool went first, with its scene
    if (active) freeOfTag->erase(index);
    else freeOfTag->insert(index);
  });
  g.setActive(false);
  return &g;
}

GameObject* ObjectPooler::GetPooledObject(const std::string& tag) {
  if (!filled_) {
    Log::error("ObjectPooler on " + gameObject().name() + ": asked for \"" + tag + "\" before it was filled");
    return nullptr;
  }
  if (auto it = free_.find(tag); it != free_.end()) {
    auto& free = it->second;
    while (!free.empty()) {
      size_t i = free.lowest();
      GameObject* g = _pooledObjects[i].get();
      if (g && !g->destroyed() && !g->activeInHierarchy()) return g;
      free.erase(i);  // destroyed by mistake: never free again
    }
  }
  for (auto& item : _itemsToPool)
    if (item._objectToPool && item._objectToPool->root().tag == tag && item._shouldExpand)
      return makeCopy(*item._objectToPool);
  return nullptr;
}

GameObject* ObjectPooler::Request(const std::string& tag) {
  ObjectPooler* pool = SharedInstance.get();
  if (!pool) {
    Log::error("no object pool in the scene: \"" + tag + "\" was asked for");
    return nullptr;
  }
  return pool->GetPooledObject(tag);
}

SW_REGISTER_RECORD(ObjectPooler::ObjectPoolItem, ObjectPooler_ObjectPoolItem, "ObjectPooler.ObjectPoolItem") {
  t.field("_amountToPool", &ObjectPooler::ObjectPoolItem::_amountToPool);
  t.field("_objectToPool", &ObjectPooler::ObjectPoolItem::_objectToPool);
  t.field("_shouldExpand", &ObjectPooler::ObjectPoolItem::_shouldExpand);
}

SW_REGISTER(ObjectPooler, Behaviour) { t.field("_itemsToPool", &ObjectPooler::_itemsToPool); }

}  // namespace sw
