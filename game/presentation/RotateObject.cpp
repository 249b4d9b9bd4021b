/*
 * Scales the turn by frame time, so a speed of 90 over a 0.02 second frame turns the object 1.8
 * degrees.
 */
#include "game/presentation/RotateObject.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

void RotateObject::onUpdate() { transform().rotateLocal(Vec3::up(), rotateSpeed * world().deltaTime()); }

SW_REGISTER(RotateObject, Behaviour) { t.field("rotateSpeed", &RotateObject::rotateSpeed).range(-ranges::kSpeed, ranges::kSpeed); }

}  // namespace sw
