/*
 * Starts the "Shake" animation on the assigned animator when CamShake is called, and does nothing
 * while no animator is set.
 */
#include "game/presentation/CameraShake.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"

namespace sw {

void CameraShake::CamShake() {
  if (camAnim) camAnim->play("Shake");
}

SW_REGISTER(CameraShake, Behaviour) {
  t.field("camAnim", &CameraShake::camAnim).required();
  t.method("CamShake", &CameraShake::CamShake);
}

}  // namespace sw
