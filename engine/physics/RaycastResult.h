#pragma once
#include <cstdint>

#include "engine/physics/ShapeRayHit.h"

namespace sw {

// The first proxy a ray enters.
struct RaycastResult {
  uint32_t proxy = 0;
  ShapeRayHit hit;
};

}  // namespace sw
