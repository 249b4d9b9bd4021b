#pragma once
#include "engine/physics/Shape.h"

namespace sw {

// A sphere on its way through one physics step: from where it stood at the last step to where
// it is now, in a straight line.
struct SweptSphere {
  Vec3 from;
  Sphere now;

  Capsule way() const { return {from, now.center, now.radius}; }
  Aabb bounds() const { return now.bounds().merged(Sphere{from, now.radius}.bounds()); }
  // This one's way as seen from `other`, which then stands still where it started.
  SweptSphere relativeTo(const SweptSphere& other) const {
    return {from, {from + (now.center - from) - (other.now.center - other.from), now.radius}};
  }
  Sphere start() const { return {from, now.radius}; }
};

// How far along the step (0 at its start, 1 at its end) the sphere first touches the still shape;
// 1 when it never does. A box is met a little early past its edges: close enough to order by.
float firstTouch(const SweptSphere& s, const Shape& still);

}  // namespace sw
