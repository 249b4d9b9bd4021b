/*
 * Takes a behaviour through creation, enabling, disabling and destruction, and passes its routines
 * and named calls to the world's schedulers. The flags change before the matching step runs, so a
 * step that switches its own behaviour or object sees the new state.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"

namespace sw {

Behaviour::~Behaviour() = default;

TypeInfo& Behaviour::staticType() {
  static TypeInfo& info =
      TypeBuilder<Behaviour>::define("Behaviour", nullptr, [](TypeBuilder<Behaviour>&) {});
  return info;
}
[[maybe_unused]] static const TypeInfo& swRegisteredBehaviour = Behaviour::staticType();

void Behaviour::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // On an inactive object just the flag changes; wake reads it at the next activation.
  if (!object_->activeInHierarchy()) return;
  if (e && !live_) {
    goLive();
  } else if (!e && live_) {
    live_ = false;
    onDisable();
  }
}

bool Behaviour::wake() {
  if (!created_) {
    // Set first, so that a creation step that switches the object off and on does not run twice.
    created_ = true;
    onCreate();
    if (!object_->activeInHierarchy()) return false;
  }
  // The creation step may already have brought it to life through a nested activation.
  if (enabled_ && !live_) goLive();
  return true;
}

void Behaviour::goLive() {
  live_ = true;
  world().behaviourLists().becameLive(*this);
  onEnable();
}

void Behaviour::sleep() {
  if (live_) {
    live_ = false;
    if (usesMoment(kDisable)) onDisable();
  }
  // Unlike setEnabled(false), deactivation also ends the routines, even those of a disabled
  // behaviour.
  stopAllRoutines();
}

void Behaviour::destroyStep() {
  // A behaviour whose object was never active had no creation step, so it gets no destruction
  // step.
  if (created_) onDestroy();
  stopAllRoutines();
  cancelInvoke();
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
  if (!routine.valid()) return {};
  if (!object_->activeInHierarchy()) {
    Log::warning("routine not started: " + object_->name() + " is inactive");
    return {};
  }
  return world().routines().start(routines_, std::move(routine));
}
void Behaviour::stopRoutine(RoutineHandle handle) { world().routines().stop(routines_, handle); }
void Behaviour::stopAllRoutines() { world().routines().stopAll(routines_); }

void Behaviour::invoke(std::string_view method, float delay) {
  world().namedCalls().schedule(*this, calls_, method, delay, 0, false);
}
void Behaviour::invokeRepeating(std::string_view method, float delay, float rate) {
  world().namedCalls().schedule(*this, calls_, method, delay, rate, true);
}
void Behaviour::cancelInvoke() { world().namedCalls().cancelAll(calls_); }

std::weak_ptr<const bool> lifeTokenOf(const Behaviour& b) { return b.gameObject().lifeToken(); }

}  // namespace sw
