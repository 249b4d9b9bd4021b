#pragma once
#include "engine/math/Vec3.h"
#include "engine/physics/Capsule.h"
#include "engine/physics/PhysicsBody.h"

namespace sw {

// Moves its object as an upright capsule that is stopped by solid colliders and slides along them,
// with no gravity. It is not a collider itself: give the object a collider to be seen by triggers
// and queries (colliders of the object and its children never block its own moves). Moves see
// the colliders as of the last physics sync (see Physics).
class CharacterMover : public PhysicsBody {
  SW_TYPE(CharacterMover)

 public:
  float radius = 0.5f;
  float height = 2.0f;  // full height, caps included
  Vec3 center;          // in the object's own space

  // Moves the object by `delta` (world space) as far as the walls allow; returns the move made.
  // Does nothing while disabled.
  Vec3 move(Vec3 delta);
  Capsule worldCapsule() const;
};

}  // namespace sw
