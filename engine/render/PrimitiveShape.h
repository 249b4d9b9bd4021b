#pragma once
#include "engine/reflect/FieldTypes.h"

namespace sw {

// The built-in low-poly shapes, each about one unit across and centred on its origin (the plane
// is 10 x 10 units on the ground, the quad 1 x 1 facing -z, the capsule and cylinder 2 high).
enum class PrimitiveShape { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Cone };
SW_ENUM(PrimitiveShape, "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Cone")

}  // namespace sw
