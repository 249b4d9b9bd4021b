#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/reflect/TypeInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/NamedCalls.h"
#include "engine/scene/RoutineScheduler.h"

namespace sw {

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
  Transform& transform() const { return object_->transform(); }
  World& world() const { return object_->world(); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  // Enabled, on an object active in the hierarchy, and its enabling step has run.
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* getComponent() const {
    return object_->getComponent<T>();
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    return object_->getComponentInChildren<T>(includeInactive);
  }
  template <class T>
  T* getComponentInParent() const {
    return object_->getComponentInParent<T>();
  }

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
  // How level data makes behaviours.
  template <class C>
  static Behaviour* reflectNew() {
    return make<C>().release();
  }

  uint64_t serial() const { return serial_; }
  // For the loader: a behaviour that starts disabled, set before its object comes to life.
  void setEnabledBeforeLife(bool e) { enabled_ = e; }

  enum Moment : uint8_t {
    kUpdate = 1,
    kLateUpdate = 2,
    kPhysicsStep = 4,
    kTriggerEnter = 8,
    kTriggerStay = 16,
    kTriggerLeave = 32,
    kDisable = 64,
  };
  bool usesMoment(uint8_t m) const { return !(unused_ & m); }

 protected:
  virtual void onCreate() {}      // once, when the object is first active
  virtual void onEnable() {}      // at every activation while enabled
  virtual void onStart() {}       // once, before the first frame step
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
    if (live_ && started_ && usesMoment(kTriggerEnter)) onTriggerEnter(c);
  }
  void reportTriggerStay(Collider& c) {
    if (live_ && started_ && usesMoment(kTriggerStay)) onTriggerStay(c);
  }
  void reportTriggerLeave(Collider& c) {
    if (live_ && started_ && usesMoment(kTriggerLeave)) onTriggerLeave(c);
  }
  // Whether this behaviour's kind takes contact reports at all.
  bool wantsContacts() const {
    return usesMoment(kTriggerEnter) || usesMoment(kTriggerStay) || usesMoment(kTriggerLeave);
  }
  bool started() const { return started_; }
  bool dead() const { return dead_; }

 private:
  // The steps its object and the world's lists take it through.
  friend class GameObject;
  friend class BehaviourLists;
  void attach(GameObject& object, uint64_t serial) {
    object_ = &object;
    serial_ = serial;
  }
  // On activation: the creation step once, then the enabling step if enabled. False when the
  // creation step switched the object off again.
  bool wake();
  // On deactivation: the disabling step if it was live; its routines end.
  void sleep();
  // Comes to life: its enabling step, after it joins the lists.
  void goLive();
  void start() {
    started_ = true;
    onStart();
  }
  // As its object is destroyed: the destruction step, if it was ever created; its routines and
  // named calls end. Once all of the object's tree went through that, it is dead.
  void destroyStep();
  void bury() {
    dead_ = true;
    live_ = false;
  }
  // Whether the list of frame moment m now holds it, having not before.
  bool enterMoment(uint8_t m) {
    if (inMoments_ & m) return false;
    inMoments_ |= m;
    return true;
  }
  void leaveMoment(uint8_t m) { inMoments_ &= static_cast<uint8_t>(~m); }

  GameObject* object_ = nullptr;
  uint64_t serial_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;
  bool dead_ = false;      // destroyed; it leaves the world's lists when they close up
  uint8_t inMoments_ = 0;  // the frame moments whose lists hold it
  uint8_t unused_ = 0;     // the moments its kind leaves as they are here
  RoutineScheduler::Owner routines_;
  NamedCalls::Owner calls_;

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

template <class T, class... A>
T& GameObject::addComponent(A&&... args) {
  return static_cast<T&>(addComponent(Behaviour::make<T>(std::forward<A>(args)...)));
}

}  // namespace sw
