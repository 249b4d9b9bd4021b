#pragma once
#include "engine/render/MeshGeometry.h"
#include "engine/render/PrimitiveShape.h"

namespace sw {

// Builds the triangles of a built-in shape (sizes as PrimitiveShape describes them) with
// `segments` steps around round shapes (at least 3), for the renderer to upload once.
MeshGeometry buildPrimitive(PrimitiveShape shape, int segments = 12);

}  // namespace sw
