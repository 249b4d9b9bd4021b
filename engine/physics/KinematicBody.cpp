#include "engine/physics/KinematicBody.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(KinematicBody, PhysicsBody) {}

}  // namespace sw
