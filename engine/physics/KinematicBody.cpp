/*
 * Registers KinematicBody for reflection, with the inherited continuous flag as its field.
 */
#include "engine/physics/KinematicBody.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(KinematicBody, PhysicsBody) {
  // The plain member pointer would name PhysicsBody as its class, hence the cast.
  t.field("continuous", static_cast<bool KinematicBody::*>(&PhysicsBody::continuous));
}

}  // namespace sw
