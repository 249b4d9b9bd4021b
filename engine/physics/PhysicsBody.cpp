/*
 * Registers PhysicsBody as a Behaviour without listing any fields.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(PhysicsBody, Behaviour) {}

}  // namespace sw
