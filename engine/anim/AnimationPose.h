#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace sw {

// What a state sets at one moment, relative to the object's rest pose. A property the state has
// no track for stays neutral, so leaving a state puts its properties back at rest.
struct AnimationPose {
  Vec3 positionOffset;             // added to the rest position (local space)
  Vec3 scaleFactor = Vec3::one();  // multiplies the rest scale
  Vec3 rotationEuler;              // degrees, turned after the rest rotation
  Color color = Color::white();    // alpha is the alpha track
};

}  // namespace sw
