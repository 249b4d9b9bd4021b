/*
 * Plays one animator state three times from a routine, once the animator is known to be set.
 */
#include "game/level/FogShake.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"

namespace sw {

void FogShake::ShakeFog() {
  if (!anim) {
    Log::error("FogShake on " + gameObject().name() + ": no animator to shake");
    return;
  }
  // Each call starts a routine of its own, so calls less than 0.8 seconds apart overlap.
  startRoutine(Shake());
}

Routine FogShake::Shake() {
  anim->play("Shake");
  co_await waitSeconds(kShakeInterval);
  anim->play("Shake");
  co_await waitSeconds(kShakeInterval);
  // Starts two intervals, 0.8 seconds, after the first.
  anim->play("Shake");
}

SW_REGISTER(FogShake, Behaviour) {
  t.field("anim", &FogShake::anim).required();
  t.method("ShakeFog", &FogShake::ShakeFog);
}

}  // namespace sw
