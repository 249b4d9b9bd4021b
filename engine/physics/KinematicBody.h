#pragma once
#include "engine/physics/PhysicsBody.h"

namespace sw {

// Marks an object moved by game code (a bullet, a projectile) as moving by physics, so that its
// colliders report trigger contacts with still objects. It has no settings.
class KinematicBody : public PhysicsBody {
  SW_TYPE(KinematicBody)
};

}  // namespace sw
