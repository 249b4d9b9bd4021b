#pragma once
#include "engine/physics/Collider.h"

namespace sw {

// A box of full size `size` along the object's axes, scaled per axis by the lossy scale.
class BoxCollider : public Collider {
  SW_TYPE(BoxCollider)

 public:
  Vec3 size = Vec3::one();

  Shape worldShape() const override;
  Vec3 sizeFields() const override { return size; }
};

}  // namespace sw
