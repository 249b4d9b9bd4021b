#pragma once
#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"

namespace sw {

// Marks its object as walkable ground for the scene's NavSurface: a rectangle round the object's
// position, turned with it, `size` (x and z; y is unused) times the object's scale, at the
// object's height.
class NavArea : public Behaviour {
  SW_TYPE(NavArea)

 public:
  Vec3 size = Vec3::one();
};

}  // namespace sw
