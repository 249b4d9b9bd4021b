#pragma once
#include <cstdint>

#include "engine/math/Vec3.h"
#include "engine/physics/Shape.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class Physics;

// A collision volume following its object's transform (position, rotation, lossy scale), on its
// object's layer. While active and enabled it is known to the world's Physics; a newly enabled
// collider is placed at once at its current transform. Disabling it, or deactivating its object,
// ends its trigger contacts without leave reports.
class Collider : public Behaviour {
  SW_TYPE(Collider)

 public:
  bool isTrigger = false;
  Vec3 center;  // in the object's own space

  ~Collider() override;

  // The volume in world space, from the transform as it is now.
  virtual Shape worldShape() const = 0;
  // The kind's own size fields (radius, height, size) packed in one vector: with the transform,
  // `center` and `isTrigger` they are all that worldShape() and the physics scene read, so a
  // collider whose transforms, centre and size fields are unchanged needs no new shape.
  virtual Vec3 sizeFields() const = 0;
  // True while the physics scene holds this collider.
  bool registered() const { return physics_ != nullptr; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Physics;
  Physics* physics_ = nullptr;
  uint32_t proxy_ = 0;
};

}  // namespace sw
