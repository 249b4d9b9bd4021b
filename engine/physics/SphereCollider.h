#pragma once
#include "engine/physics/Collider.h"

namespace sw {

// A sphere; the radius scales with the largest axis of the object's lossy scale.
class SphereCollider : public Collider {
  SW_TYPE(SphereCollider)

 public:
  float radius = 0.5f;

  Shape worldShape() const override;
  Vec3 sizeFields() const override { return {radius, 0, 0}; }
};

}  // namespace sw
