#pragma once
#include "engine/physics/PhysicsBody.h"

namespace sw {

// Marks an object that game code moves itself (something flying, say) as moving by physics, so
// that its colliders report trigger contacts with still objects. Game code moves such objects a whole
// frame's way at once, which at a low frame rate can be more than a wall is thick: make the fast
// ones continuous. A continuous one is placed elsewhere without passing on the way by being
// deactivated first.
class KinematicBody : public PhysicsBody {
  SW_TYPE(KinematicBody)
};

}  // namespace sw
