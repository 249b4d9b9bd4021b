/*
 * Looks the hero up by tag once at start, then each frame copies its x and z, clamped, into this
 * object's position.
 */
#include "game/presentation/CameraFollow.h"

#include "engine/math/Mathf.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/presentation/OnceWarnings.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

void CameraFollow::onStart() {
  target = world().findWithTag("Player");
  if (!target) OnceWarnings::warn(world(), "CameraFollow on " + gameObject().name() + ": no \"Player\" to follow");
}

void CameraFollow::onUpdate() {
  GameObject* t = target.get();
  // Without a hero the mount simply stays at its last position.
  if (!t) return;
  Vec3 p = t->transform().position();
  // With limits of -10 and 10, a hero at x 14 holds the mount at 10 until it comes back inside.
  posX = clampf(p.x, posXminClamp, posXmaxClamp);
  posZ = clampf(p.z, posZminClamp, posZMaxClamp);
  transform().setPosition({posX, 0, posZ});
}

SW_REGISTER(CameraFollow, Behaviour) {
  t.field("posXminClamp", &CameraFollow::posXminClamp).range(-ranges::kExtent, ranges::kExtent);
  t.field("posXmaxClamp", &CameraFollow::posXmaxClamp).range(-ranges::kExtent, ranges::kExtent);
  t.field("posZminClamp", &CameraFollow::posZminClamp).range(-ranges::kExtent, ranges::kExtent);
  t.field("posZMaxClamp", &CameraFollow::posZMaxClamp).range(-ranges::kExtent, ranges::kExtent);
}

}  // namespace sw
