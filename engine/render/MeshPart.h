#pragma once
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Mat4.h"
#include "engine/render/PrimitiveShape.h"

namespace sw {

// One primitive of a composed mesh, placed in the mesh's own space and coloured; the colour
// multiplies the material's.
struct MeshPart {
  SW_RECORD()
  PrimitiveShape shape = PrimitiveShape::Cube;
  Vec3 position;
  Quat rotation;  // Euler degrees in level data
  Vec3 scale = Vec3::one();
  Color color = Color::white();

  Mat4 localMatrix() const { return Mat4::trs(position, rotation, scale); }
};

}  // namespace sw
