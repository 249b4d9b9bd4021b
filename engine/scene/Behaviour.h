#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/scene/NamedCalls.h"
#include "engine/scene/RoutineScheduler.h"

namespace sw {

class GameObject;
class Transform;
class World;
class Collider;

// Declares a reflected behaviour or asset class. Put it first in the class body and register the
// type with SW_REGISTER in the class's source file.
#define SW_TYPE(Class)                                                 \
 public:                                                               \
  static ::sw::TypeInfo& staticType();                                 \
  const ::sw::TypeInfo& type() const override { return staticType(); } \
                                                                       \
 private:

// Everything attached to a scene object: engine components and game behaviours alike.
// The moments below are called by the World's frame loop (see World.h for their order).
class Behaviour {
 public:
  Behaviour() = default;
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  static TypeInfo& staticType();
  virtual const TypeInfo& type() const { return staticType(); }

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  // Enabled, on an object active in the hierarchy, and its enabling step has run.
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  // Timed routines owned by this behaviour. Starting runs the routine at once up to its first
  // wait. All routines end when the object is deactivated or destroyed.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

  // Named delayed calls: calls one of this behaviour's operations (registered by name) after
  // `delay` seconds of game time, or repeatedly every `rate` seconds. A delay (or rate) of 0 runs on
  // the next frame in which game time passes; while paused they stand still. They outlive
  // deactivation and end with cancelInvoke() or the behaviour's destruction.
  void invoke(std::string_view method, float delay);
  void invokeRepeating(std::string_view method, float delay, float rate);
  void cancelInvoke();
  bool isInvoking() const { return calls_.any(); }

  // Makes a behaviour of kind C that knows, from C's class, which of the frame and contact moments
  // and the disabling step below C leaves as they are here: the world never calls those on it. A
  // behaviour made otherwise takes every moment.
  template <class C, class... A>
  static std::unique_ptr<C> make(A&&... args) {
    auto b = std::make_unique<C>(std::forward<A>(args)...);
    static_cast<Behaviour&>(*b).unused_ = unusedMomentsOf<C>();
    return b;
  }

  uint64_t serial() const { return serial_; }
  // For the loader: a behaviour that starts disabled, set before its object comes to life.
  void setEnabledBeforeLife(bool e) { enabled_ = e; }

 protected:
  friend class World;
  friend class GameObject;

  virtual void onCreate() {}  // once, when the object is first active
  virtual void onEnable() {}  // at every activation while enabled
  virtual void onStart() {}   // once, before the first frame step
  virtual void onUpdate() {}      // every frame
  virtual void onLateUpdate() {}  // after every frame
  virtual void onPhysicsStep() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerLeave(Collider&) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 public:
  // Entry points used by the physics subsystem to report contacts.
  void reportTriggerEnter(Collider& c) {
    if (live_ && started_ && !(unused_ & kTriggerEnter)) onTriggerEnter(c);
  }
  void reportTriggerStay(Collider& c) {
    if (live_ && started_ && !(unused_ & kTriggerStay)) onTriggerStay(c);
  }
  void reportTriggerLeave(Collider& c) {
    if (live_ && started_ && !(unused_ & kTriggerLeave)) onTriggerLeave(c);
  }
  // Whether this behaviour's kind takes contact reports at all.
  bool wantsContacts() const {
    return (unused_ & (kTriggerEnter | kTriggerStay | kTriggerLeave)) !=
           (kTriggerEnter | kTriggerStay | kTriggerLeave);
  }
  bool started() const { return started_; }
  bool dead() const { return dead_; }

 private:
  GameObject* object_ = nullptr;
  uint64_t serial_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;
  bool pendingStart_ = false;
  RoutineScheduler::Owner routines_;
  NamedCalls::Owner calls_;
  bool dead_ = false;                 // destroyed; its entry leaves the World's list when that closes up
  uint8_t inPhases_ = 0;              // the frame moments whose lists hold this behaviour
  enum : uint8_t {
    kUpdate = 1,
    kLateUpdate = 2,
    kPhysicsStep = 4,
    kTriggerEnter = 8,
    kTriggerStay = 16,
    kTriggerLeave = 32,
    kDisable = 64,
  };
  uint8_t unused_ = 0;

  // A kind that overrides a moment declares it again: its address then has the kind's type, or
  // cannot be taken here at all when the kind keeps it protected or private. Only a moment left as
  // it is here, reached through the kind, has this class's own type.
  template <class C>
  static constexpr uint8_t unusedMomentsOf() {
    using Plain = void (Behaviour::*)();
    using Contact = void (Behaviour::*)(Collider&);
    uint8_t m = 0;
    if constexpr (requires { requires std::is_same_v<decltype(&C::onUpdate), Plain>; }) m |= kUpdate;
    if constexpr (requires { requires std::is_same_v<decltype(&C::onLateUpdate), Plain>; }) m |= kLateUpdate;
    if constexpr (requires { requires std::is_same_v<decltype(&C::onPhysicsStep), Plain>; }) m |= kPhysicsStep;
    if constexpr (requires { requires std::is_same_v<decltype(&C::onTriggerEnter), Contact>; }) m |= kTriggerEnter;
    if constexpr (requires { requires std::is_same_v<decltype(&C::onTriggerStay), Contact>; }) m |= kTriggerStay;
    if constexpr (requires { requires std::is_same_v<decltype(&C::onTriggerLeave), Contact>; }) m |= kTriggerLeave;
    if constexpr (requires { requires std::is_same_v<decltype(&C::onDisable), Plain>; }) m |= kDisable;
    return m;
  }
};

std::weak_ptr<const bool> lifeTokenOf(const Behaviour& b);

}  // namespace sw

#include "engine/scene/GameObject.h"

namespace sw {

inline Transform& Behaviour::transform() const { return object_->transform(); }
inline World& Behaviour::world() const { return object_->world(); }

template <class T>
T* Behaviour::getComponent() const {
  return object_->getComponent<T>();
}
template <class T>
T* Behaviour::getComponentInChildren(bool includeInactive) const {
  return object_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Behaviour::getComponentInParent() const {
  return object_->getComponentInParent<T>();
}

}  // namespace sw
