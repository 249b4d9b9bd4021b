#pragma once
#include <vector>

#include "engine/content/Asset.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshPart.h"

namespace sw {

// A mesh built from primitive parts, so that level data can make low-poly models without mesh
// files. A mesh without parts is a single `shape`.
class MeshAsset : public Asset {
  SW_TYPE(MeshAsset)
 public:
  PrimitiveShape shape = PrimitiveShape::Cube;
  std::vector<MeshPart> parts;

  // The parts to draw: `parts`, or the one `shape` at the origin.
  std::vector<MeshPart> drawParts() const;
  // Smallest box around every part (each part taken as its unit box), in mesh space.
  void bounds(Vec3& min, Vec3& max) const;
};

}  // namespace sw
