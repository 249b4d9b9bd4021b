#pragma once
#include <cstdint>

#include "engine/physics/Aabb.h"
#include "engine/physics/Shape.h"

namespace sw {

// What the physics scene knows of one collider.
struct ColliderProxy {
  Shape shape;
  Aabb bounds;
  uint64_t serial = 0;  // unique; creation order of the collider: the order of results and contacts
  uint64_t group = 0;   // colliders of one group (one moving body, or one object) never touch each other
  int layer = 0;
  bool isTrigger = false;
  bool moving = false;  // belongs to something moved by physics; only such pairs report contacts
  // A moving sphere that meets what it passed on its way since the last step, not only what it
  // overlaps at the step.
  bool continuous = false;
  bool enabled = true;
  void* user = nullptr;  // the owner's handle back to its collider
};

}  // namespace sw
