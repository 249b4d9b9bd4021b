/*
 * Fills itself with inactive copies of its templates at start, hands them out by tag, and makes
 * more up to a bound when none is free. Each copy reports its activity to an observer, which keeps
 * a set of free indices per tag, so a caller gives a copy back just by deactivating it. An index
 * is the copy's place in both `copies_` and `_pooledObjects`, so the two must grow together and
 * keep their order. Until onStart has run, requests are logged and get null.
 */
#include "game/level/ObjectPooler.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

Ref<ObjectPooler> ObjectPooler::SharedInstance;

// Set at creation, ahead of onStart, so a request in between finds the pool and is told that it is
// not filled yet.
void ObjectPooler::onCreate() { SharedInstance = this; }

void ObjectPooler::onStart() {
  _pooledObjects.clear();
  copies_.clear();
  tags_.clear();
  // Both lists run parallel to _itemsToPool, one element per entry, skipped entries included.
  grown_.assign(_itemsToPool.size(), 0);
  refused_.assign(_itemsToPool.size(), false);
  for (size_t e = 0; e < _itemsToPool.size(); ++e) {
    auto& item = _itemsToPool[e];
    if (!item._objectToPool) {
      Log::error("ObjectPooler on " + gameObject().name() + ": an entry has no template");
      continue;
    }
    // Tested before the first copy is made, because every copy would bring the nested one with it.
    if (Held h = heldEntry(_itemsToPool, e); h.object >= 0) {
      Log::error("ObjectPooler on " + gameObject().name() + ": the pooled \"" + item._objectToPool->name() +
                 "\" holds \"" + pathIn(*item._objectToPool, h.object) + "\", a copy of the pooled \"" +
                 _itemsToPool[h.entry]._objectToPool->name() + "\"; it stays empty");
      refused_[e] = true;
      continue;
    }
    for (int i = 0; i < item._amountToPool; ++i) makeCopy(*item._objectToPool);
  }
  filled_ = true;
}

ObjectPooler::Held ObjectPooler::heldEntry(const std::vector<ObjectPoolItem>& items, size_t entry) {
  const ObjectTemplate* t = items[entry]._objectToPool;
  if (!t) return {};
  const auto& objects = t->objects();
  // Starts at 1 because object 0 is the template's own root. The first match in tree order is
  // returned.
  for (size_t o = 1; o < objects.size(); ++o) {
    if (!objects[o].instanceOf) continue;
    for (size_t other = 0; other < items.size(); ++other)
      if (items[other]._objectToPool == objects[o].instanceOf) return {static_cast<int>(o), other};
  }
  return {};
}

std::string ObjectPooler::pathIn(const ObjectTemplate& t, int object) {
  std::string p;
  // Climbs to the root, whose parent is negative, and puts each name in front: "Bar", then
  // "Body/Bar", then "Knight/Body/Bar".
  for (int i = object; i >= 0; i = t.objects()[i].parent) p = t.objects()[i].name + (p.empty() ? "" : "/" + p);
  return p;
}

// The observers hold plain pointers into `tags_`, which is destroyed with the pool.
ObjectPooler::~ObjectPooler() {
  // Copies that outlive the pool must not report to it any more.
  for (GameObject* g : copies_)
    if (g) g->setActivityObserver(nullptr);
}

void ObjectPooler::copyActivity(void* tag, uint32_t index, GameObject::Activity what) {
  auto& t = *static_cast<Tag*>(tag);
  switch (what) {
    case GameObject::Activity::Active:
      t.free.erase(index);
      break;
    case GameObject::Activity::Inactive:
      t.free.insert(index);
      break;
    // Leaves the old tag's set before filing, which points the observer at the new tag's entry.
    case GameObject::Activity::Retagged:
      t.free.erase(index);
      t.pool->file(index);
      break;
    case GameObject::Activity::Gone:  // destroyed by mistake: never free again
      t.free.erase(index);
      t.pool->copies_[index] = nullptr;
      break;
  }
}

GameObject* ObjectPooler::makeCopy(const ObjectTemplate& t) {
  GameObject& g = world().instantiate(t);
  _pooledObjects.push_back(&g);
  copies_.push_back(&g);
  // The copy must be in `copies_` before it is filed, and filed before it is switched off, so that
  // its observer sees it become free.
  file(static_cast<uint32_t>(copies_.size() - 1));
  g.setActive(false);
  return &g;
}

void ObjectPooler::file(uint32_t index) {
  GameObject& g = *copies_[index];
  // Creates the tag's entry on first use. A std::map does not move its elements, so the address
  // given to the observer stays valid as more tags are added.
  Tag& tag = tags_[g.tag()];
  tag.pool = this;
  g.setActivityObserver(copyActivity, &tag, index);
}

// Tries the free copies first, then the entries that may grow. A copy counts as free until it is
// activated, so two requests for a tag with no activation in between can return the same object.
GameObject* ObjectPooler::GetPooledObject(std::string_view tag) {
  if (!filled_) {
    Log::error("ObjectPooler on " + gameObject().name() + ": asked for \"" + std::string(tag) +
               "\" before it was filled");
    return nullptr;
  }
  if (auto t = tags_.find(tag); t != tags_.end()) {
    FreeSlots& free = t->second.free;
    // Ends because each pass either returns or removes one index from the set.
    for (size_t i; (i = free.lowest()) != SIZE_MAX;) {
      GameObject* g = copies_[i];
      if (g && !g->destroyed() && !g->activeInHierarchy()) return g;
      free.erase(i);  // destroyed by mistake: never free again
    }
  }
  for (size_t i = 0; i < _itemsToPool.size(); ++i) {
    auto& item = _itemsToPool[i];
    if (!item._objectToPool || item._objectToPool->root().tag != tag || !item._shouldExpand ||
        (i < refused_.size() && refused_[i]))
      continue;
    const int limit = growthLimit(item._amountToPool);
    // An amount of 10 gives a limit of 104 extra copies, 114 in all. The first refusal finds the
    // count at 104, warns and sets it to 105, so the warning is logged once. The loop then goes
    // on, as another entry with this tag may still grow.
    if (grown_[i] >= limit) {
      if (grown_[i] == limit)
        Log::warning("ObjectPooler on " + gameObject().name() + ": \"" + std::string(tag) + "\" stops growing at " +
                     std::to_string(item._amountToPool + limit) + " copies");
      grown_[i] = limit + 1;
      continue;
    }
    ++grown_[i];
    return makeCopy(*item._objectToPool);
  }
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
  t.field("_amountToPool", &ObjectPooler::ObjectPoolItem::_amountToPool).range(0, ranges::kCount);
  t.field("_objectToPool", &ObjectPooler::ObjectPoolItem::_objectToPool);
  t.field("_shouldExpand", &ObjectPooler::ObjectPoolItem::_shouldExpand);
}

SW_REGISTER(ObjectPooler, Behaviour) { t.field("_itemsToPool", &ObjectPooler::_itemsToPool); }

}  // namespace sw
