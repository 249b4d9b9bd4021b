#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BlockCache.h"
#include "engine/core/SmallVector.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Transform.h"

namespace sw {

class Behaviour;
class World;

// A scene object: name, tag, layer, active flag, transform and behaviours. Objects are made and
// owned by the World; create them with World::createObject or World::instantiate.
class GameObject {
 public:
  GameObject(World& world, std::string name, uint64_t id = 0);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  // Copies of templates come and go all the time: objects live in the block cache's blocks.
  static void* operator new(std::size_t size) { return BlockCache::take(size); }
  static void operator delete(void* block, std::size_t size) noexcept { BlockCache::give(block, size); }

  static TypeInfo& staticType();

  World& world() const { return *world_; }
  uint64_t id() const { return id_; }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Its first activation pass has run or is under way.
  bool born() const { return born_; }
  // Runs the enabling or disabling steps of every behaviour below whose activity changes.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // True once destroyed or marked for destruction at the end of the frame.
  bool destroyed() const { return destroyMarked_; }
  const std::shared_ptr<const bool>& lifeToken() const { return life_; }
  // The object's whole tree stays when another scene is loaded.
  void keepAcrossLoads() { transform_.root()->gameObject().keptAcrossLoads_ = true; }
  bool keptAcrossLoads() const { return keptAcrossLoads_; }

  Behaviour* getComponent(const TypeInfo& t) const;
  template <class T>
  T* getComponent() const {
    return static_cast<T*>(getComponent(T::staticType()));
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (const Component& c : components_)
      if (c.type->isA(T::staticType())) out.push_back(static_cast<T*>(c.behaviour));
  }
  Behaviour* getComponentInChildren(const TypeInfo& t, bool includeInactive = false) const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    return static_cast<T*>(getComponentInChildren(T::staticType(), includeInactive));
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && born_) return;
    getComponents(out);
    for (auto* ch : transform_.children()) ch->gameObject().getComponentsInChildren(out, includeInactive);
  }
  Behaviour* getComponentInParent(const TypeInfo& t) const;
  template <class T>
  T* getComponentInParent() const {
    return static_cast<T*>(getComponentInParent(T::staticType()));
  }

  // Adds a behaviour; on an active object its creation and enabling steps run before this returns.
  Behaviour& addComponent(std::unique_ptr<Behaviour> b);
  template <class T, class... A>
  T& addComponent(A&&... args);  // defined with Behaviour

  // The behaviours in the order they were added, each with its kind, so that lookups read only
  // this list. The object owns them.
  struct Component {
    const TypeInfo* type;
    Behaviour* behaviour;
  };
  using Components = SmallVector<Component, 4>;
  const Components& components() const { return components_; }

  // Told at once how the object stands (active or inactive in the hierarchy), then each time that
  // changes, each time its tag changes, and once more when the object itself is deleted:
  // observer(context, key, what). Being told the start as a change lets an index built from the
  // notices agree with the object from the first, whatever state it was in. One observer; a null
  // one removes it. A plain function and two words kept on the object, so that telling costs no
  // visit to memory of its own.
  enum class Activity : uint8_t { Active, Inactive, Retagged, Gone };
  using ActivityObserver = void (*)(void* context, uint32_t key, Activity what);
  void setActivityObserver(ActivityObserver observer, void* context = nullptr, uint32_t key = 0) {
    observer_ = observer;
    observerContext_ = context;
    observerKey_ = key;
    if (observer) observer(context, key, activeInHierarchy_ ? Activity::Active : Activity::Inactive);
  }

 private:
  // The steps the world, its list of objects and the transform take the object through.
  friend class World;
  friend class SceneObjects;
  friend class Transform;
  // Before its first activation pass, the object and its tree only keep their flags.
  void markBorn();
  // Brings the activity in line with the object's own flag and its parent's, running the steps of
  // the behaviours below whose activity changes.
  void refreshActivity();
  void activate();
  void deactivate();
  // Visits the children as they were when the walk reached them, while they still are children;
  // stops when visit says so.
  template <class F>
  void forChildren(F visit);
  // The object and its tree are marked, to go at the end of the frame.
  void markForDestruction();
  // The object and its tree go now: disabling and destruction steps, children first, and the
  // object leaves its parent. They join `dead` in that order.
  void destroyTree(std::vector<GameObject*>& dead);
  // Deletes the behaviours, first to last.
  void dropComponents();
  void notify(Activity what) {
    if (observer_) observer_(observerContext_, observerKey_, what);
  }

  World* world_;
  uint64_t id_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true when the World brings the object to life
  bool destroyMarked_ = false;
  bool keptAcrossLoads_ = false;
  bool born_ = false;  // the World has run its first activation pass
  int layer_ = 0;
  Components components_;
  ActivityObserver observer_ = nullptr;
  void* observerContext_ = nullptr;
  uint32_t observerKey_ = 0;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

inline std::weak_ptr<const bool> lifeTokenOf(const GameObject& g) { return g.lifeToken(); }

}  // namespace sw
