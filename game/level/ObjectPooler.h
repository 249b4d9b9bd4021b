#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"
#include "game/level/FreeSlots.h"

namespace sw {

// The one pool of everything a level spawns in quantity. An object is free exactly when it is
// not active in the scene; callers place and activate what they get and deactivate it to give it
// back.
class ObjectPooler : public Behaviour {
  SW_TYPE(ObjectPooler)
 public:
  // Most copies an entry that may expand adds beyond its amount.
  static int growthLimit(int amount) { return 4 * amount + 64; }

  struct ObjectPoolItem {
    SW_RECORD()
    int _amountToPool = 0;
    const ObjectTemplate* _objectToPool = nullptr;
    bool _shouldExpand = true;
  };

  // The last pool created; empty once its scene is gone.
  static Ref<ObjectPooler> SharedInstance;

  std::vector<ObjectPoolItem> _itemsToPool;

  ~ObjectPooler() override;

  // An object below the root of entry `entry`'s template that is a copy of another entry's
  // template: such copies come with every copy of the entry, never from the pool, and multiply
  // with it (enemies inside a floating number make more numbers when hurt). The pool leaves such an
  // entry empty. Its index in the template's tree and the other entry, or -1.
  struct Held {
    int object = -1;
    size_t entry = 0;
  };
  static Held heldEntry(const std::vector<ObjectPoolItem>& items, size_t entry);
  // An object's path in a template's tree, "Root/Child".
  static std::string pathIn(const ObjectTemplate& t, int object);

  // A free object whose tag equals `tag`, made if an entry may grow; still inactive.
  GameObject* GetPooledObject(std::string_view tag);
  // GetPooledObject on the shared instance, reporting a missing pool instead of failing.
  static GameObject* Request(std::string_view tag);

  const std::vector<Ref<GameObject>>& pooledObjects() const { return _pooledObjects; }
  bool filled() const { return filled_; }

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  // The free copies of one tag, by their index in _pooledObjects, kept up to date as copies come,
  // go and change tags: the smallest is the oldest free one, the answer a scan of the whole list
  // would give.
  struct Tag {
    FreeSlots free;
    ObjectPooler* pool = nullptr;
  };
  static void copyActivity(void* tag, uint32_t index, GameObject::Activity what);
  GameObject* makeCopy(const ObjectTemplate& t);
  // Files the copy at `index` under its current tag; its observer then says whether it is free.
  void file(uint32_t index);

  // Every copy ever made, oldest first (a copy destroyed by mistake reads as empty).
  std::vector<Ref<GameObject>> _pooledObjects;
  // The same copies as plain pointers, cleared as each copy is deleted, so that handing one out
  // needs no visit to its life token.
  std::vector<GameObject*> copies_;
  std::map<std::string, Tag, std::less<>> tags_;
  bool filled_ = false;
  // Copies each entry has grown by, beyond its amount: growth stops at a bound, so that objects
  // whose copies ask for more copies cannot fill the memory.
  std::vector<int> grown_;
  std::vector<bool> refused_;  // entries left empty (heldEntry)
};

}  // namespace sw
