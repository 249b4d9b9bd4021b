/*
 * Looks up the slot manager once at creation, then turns its object a little each frame while that
 * manager's powerupAdded flag is set.
 */
#include "game/upgrades/PowerupRotate.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/upgrades/PowerupSlotManager.h"

namespace sw {

void PowerupRotate::onCreate() { powerupSlotManager = getComponentInParent<PowerupSlotManager>(); }

// At the default speed of 10, a frame of 0.5 seconds turns it by 5 degrees.
void PowerupRotate::onUpdate() {
  if (powerupSlotManager && powerupSlotManager->powerupAdded)
    transform().rotateWorld(Vec3::up(), speed * world().deltaTime());
}

SW_REGISTER(PowerupRotate, Behaviour) { t.field("speed", &PowerupRotate::speed).range(-3600, 3600); }

}  // namespace sw
