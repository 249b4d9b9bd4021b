#pragma once
#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"

namespace sw {

// Marks its object as something agents walk round: a box of `size` times the object's scale,
// turned with it, or, when `radius` is above 0, a round pillar of that radius times the larger
// of the object's x and z scale.
class NavObstacle : public Behaviour {
  SW_TYPE(NavObstacle)

 public:
  Vec3 size = Vec3::one();
  float radius = 0;
};

}  // namespace sw
