#pragma once
#include <cstdint>

#include "engine/physics/Capsule.h"
#include "engine/physics/PhysicsScene.h"

namespace sw {

// Moves a capsule through a physics scene: stopped by solid (non-trigger) proxies and sliding
// along them, with no gravity. The move is cut into steps no longer than the radius, so the capsule
// axis never passes a wall's near face within one step and thin walls cannot be crossed.
// Proxies of group `ignoreGroup` (the mover's own colliders) are passed through.
//
// Still proxies (static scenery) have the last word. The push out of moving ones (others walking
// into the capsule) is itself walked like a move, in the same short steps through the still ones:
// a crowd may shove the capsule along a wall but never into or through it.
class CapsuleMotion {
 public:
  static constexpr int kPushIterations = 4;
  static constexpr float kSkin = 1e-4f;

  // Returns the displacement actually made.
  static Vec3 move(const PhysicsScene& scene, const Capsule& start, Vec3 delta, uint64_t ignoreGroup,
                   LayerMask layers = LayerMask::all());

  // Pushes the capsule out of the solid proxies it overlaps, of the still ones or of the moving
  // ones only; returns the push made.
  static Vec3 resolve(const PhysicsScene& scene, Capsule& c, uint64_t ignoreGroup, LayerMask layers, bool moving);

 private:
  // Shifts the capsule by d in steps no longer than its radius, out of the still proxies after each.
  static void walk(const PhysicsScene& scene, Capsule& c, Vec3 d, uint64_t ignoreGroup, LayerMask layers);
};

}  // namespace sw
