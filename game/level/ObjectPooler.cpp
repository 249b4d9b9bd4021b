#include "game/level/ObjectPooler.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace sw {

Ref<ObjectPooler> ObjectPooler::SharedInstance;

void ObjectPooler::onCreate() { SharedInstance = this; }

void ObjectPooler::onStart() {
  _pooledObjects.clear();
  free_.clear();
  lastFree_ = nullptr;
  for (auto& item : _itemsToPool) {
    if (!item._objectToPool) {
      Log::error("ObjectPooler on " + gameObject().name() + ": an entry has no template");
      continue;
    }
    for (int i = 0; i < item._amountToPool; ++i) makeCopy(*item._objectToPool);
  }
  filled_ = true;
}

ObjectPooler::~ObjectPooler() {
  // Copies that outlive the pool must not report to it any more.
  for (auto& r : _pooledObjects)
    if (GameObject* g = r.get()) g->setActivityObserver(nullptr);
}

namespace {
void copyActivity(void* freeOfTag, uint32_t index, bool active) {
  if (active)
    static_cast<FreeSlots*>(freeOfTag)->erase(index);
  else
    static_cast<FreeSlots*>(freeOfTag)->insert(index);
}
}  // namespace

GameObject* ObjectPooler::makeCopy(const ObjectTemplate& t) {
  GameObject& g = world().instantiate(t);
  size_t index = _pooledObjects.size();
  _pooledObjects.push_back(&g);
  g.setActivityObserver(copyActivity, &free_[g.tag()], static_cast<uint32_t>(index));
  g.setActive(false);
  return &g;
}

FreeSlots* ObjectPooler::freeOf(std::string_view tag) {
  // Callers mostly ask for the same tag many times over.
  if (lastFree_ && tag == lastTag_) return lastFree_;
  auto it = free_.find(tag);
  if (it == free_.end()) return nullptr;
  lastTag_ = it->first;
  lastFree_ = &it->second;
  return lastFree_;
}

GameObject* ObjectPooler::GetPooledObject(std::string_view tag) {
  if (!filled_) {
    Log::error("ObjectPooler on " + gameObject().name() + ": asked for \"" + std::string(tag) +
               "\" before it was filled");
    return nullptr;
  }
  if (FreeSlots* freeOfTag = freeOf(tag)) {
    auto& free = *freeOfTag;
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

GameObject* ObjectPooler::Request(std::string_view tag) {
  ObjectPooler* pool = SharedInstance.get();
  if (!pool) {
    Log::error("no object pool in the scene: \"" + std::string(tag) + "\" was asked for");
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
