#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Routine.h"

namespace sw {

class GameObject;
class Transform;
class World;
class Collider;

// Everything attached to a scene object: engine components and game behaviours alike.
// The moments below are called by the World's frame loop (see World.h for their order).
class Behaviour {
 public:
  // Reflected code sees every behaviour through this base.
  using ReflectBase = Behaviour;
  static constexpr TypeKind reflectKind = TypeKind::Behaviour;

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
  bool isInvoking() const;

  uint64_t serial() const { return serial_; }
  // For the loader: a behaviour that starts disabled, set before its object comes to life.
  void setEnabledBeforeLife(bool e) { enabled_ = e; }

 protected:
  friend class World;
  friend class GameObject;
  friend class NamedCalls;

  virtual void onCreate() {}  // once, when the object is first active
  virtual void onEnable() {}  // at every activation while enabled
  virtual void onStart() {}   // once, before the first frame step
  // The frame and contact moments below note when they reach this default, that is when a kind
  // does not use them, so that the world stops calling them on this behaviour.
  virtual void onUpdate() { unused_ |= kUpdate; }          // every frame
  virtual void onLateUpdate() { unused_ |= kLateUpdate; }  // after every frame
  virtual void onPhysicsStep() { unused_ |= kPhysicsStep; }
  virtual void onTriggerEnter(Collider&) { unused_ |= kTriggerEnter; }
  virtual void onTriggerStay(Collider&) { unused_ |= kTriggerStay; }
  virtual void onTriggerLeave(Collider&) { unused_ |= kTriggerLeave; }
  virtual void onDisable() { unused_ |= kDisable; }  // noted like the moments above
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
  // Whether this behaviour wants contact reports at all, as far as it has shown so far.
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
  // How many routines and named calls this behaviour owns, so that stopping and cancelling skip
  // the world's lists when there is nothing to find.
  int routineCount_ = 0;
  uint32_t firstCall_ = 0xffffffffu;  // the first of this behaviour's pending named calls, if any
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
