/*
 * Moves an object by sweeping its world capsule through the physics scene and applying the
 * displacement that the sweep allowed. The capsule is derived from the transform on each move, so
 * changes of scale or position count at once.
 */
#include "engine/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CapsuleMotion.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(CharacterMover, PhysicsBody) {
  t.field("radius", &CharacterMover::radius).range(0, ranges::kExtent);
  t.field("height", &CharacterMover::height).range(0, ranges::kExtent);
  t.field("center", &CharacterMover::center).range(-ranges::kExtent, ranges::kExtent);
}

Capsule CharacterMover::worldCapsule() const {
  const Transform& tr = transform();
  Vec3 s = tr.lossyScale();
  float r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
  return Capsule::along(tr.transformPoint(center), tr.up(), std::fabs(height * s.y), r);
}

Vec3 CharacterMover::move(Vec3 delta) {
  if (!isActiveAndEnabled()) return {};
  Physics& physics = world().system<Physics>();
  // Comes before the scene is read by the sweep below.
  physics.syncFresh();
  Vec3 made = CapsuleMotion::move(physics.scene(), worldCapsule(), delta, Physics::groupOf(gameObject()));
  // A pure shift carries the capsule along with the object, so the capsule's displacement can be
  // added to the position as it is.
  transform().setPosition(transform().position() + made);
  return made;
}

}  // namespace sw
