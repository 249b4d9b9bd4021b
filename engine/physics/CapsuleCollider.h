#pragma once
#include "engine/physics/Collider.h"

namespace sw {

// A capsule standing along the object's up axis; `height` is the full height, caps included
// (a height below twice the radius gives a sphere). The height scales with the lossy scale's y,
// the radius with the larger of its x and z.
class CapsuleCollider : public Collider {
  SW_TYPE(CapsuleCollider)

 public:
  float radius = 0.5f;
  float height = 2.0f;

  Shape worldShape() const override;
  Vec3 sizeFields() const override { return {radius, height, 0}; }
};

}  // namespace sw
