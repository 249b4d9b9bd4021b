#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(Collider, Behaviour) {
  t.field("isTrigger", &Collider::isTrigger);
  t.field("center", &Collider::center).range(-ranges::kExtent, ranges::kExtent);
}

// Objects may go without their disabling step (when the world itself goes), so leave here too;
// through the stored pointer, since the object may be half gone.
Collider::~Collider() {
  if (physics_) physics_->remove(*this);
}

void Collider::onEnable() { world().system<Physics>().add(*this); }

void Collider::onDisable() {
  if (physics_) physics_->remove(*this);
}

}  // namespace sw
