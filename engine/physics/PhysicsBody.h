#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

// Marks its object (and the colliders below it) as moved by physics: only pairs in which at
// least one collider belongs to such an object report trigger contacts. Character movers,
// kinematic bodies and navigation agents are physics bodies.
class PhysicsBody : public Behaviour {
  SW_TYPE(PhysicsBody)
 public:
  // The body's sphere colliders meet what they pass between two physics steps, not only what they
  // overlap when a step comes: for things moved far in one frame.
  bool continuous = false;
};

}  // namespace sw
