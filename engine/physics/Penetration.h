#pragma once
#include "engine/physics/Shape.h"

namespace sw {

// How far, and along which unit direction, a capsule must move to stop overlapping a shape.
struct Penetration {
  Vec3 normal;  // points from the shape towards the capsule
  float depth = 0;
};

// False when they do not overlap. For a capsule whose axis is inside a box, the push is along the
// box face nearest to the deepest axis point: enough for a mover that enters a little per step.
bool capsulePenetration(const Capsule& c, const Shape& other, Penetration& out);

}  // namespace sw
