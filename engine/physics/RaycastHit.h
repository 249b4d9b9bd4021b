#pragma once
#include "engine/math/Vec3.h"

namespace sw {

class Collider;

// The first collider a ray enters.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

}  // namespace sw
