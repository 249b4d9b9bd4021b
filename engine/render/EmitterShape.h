#pragma once
#include "engine/reflect/FieldTypes.h"

namespace sw {

// Where particles start and which way they fly: out of a ball in every direction, or out of a
// disc along the emitter's forward axis, spread up to the cone angle.
enum class EmitterShape { Sphere, Cone };
SW_ENUM(EmitterShape, "Sphere", "Cone")

// What a one-shot effect does with its object once its last particle has gone.
enum class WhenEffectDone { Nothing, Deactivate, Destroy };
SW_ENUM(WhenEffectDone, "Nothing", "Deactivate", "Destroy")

}  // namespace sw
