/*
 * Describes meshes as lists of placed primitives and measures them. Drawing and bounds both go
 * through drawParts, so a mesh without parts behaves as a list of one.
 */
#include "engine/render/MeshAsset.h"

#include <algorithm>
#include <cmath>
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER_RECORD(MeshPart, MeshPart, "MeshPart") {
  t.field("shape", &MeshPart::shape);
  t.field("position", &MeshPart::position).range(-ranges::kExtent, ranges::kExtent);
  t.field("rotation", &MeshPart::rotation);
  t.field("scale", &MeshPart::scale).range(-ranges::kScale, ranges::kScale);
  t.field("color", &MeshPart::color).range(0, 1);
}

SW_REGISTER(MeshAsset, Asset) {
  t.field("shape", &MeshAsset::shape);
  t.field("parts", &MeshAsset::parts);
}

std::vector<MeshPart> MeshAsset::drawParts() const {
  if (!parts.empty()) return parts;
  MeshPart p;
  p.shape = shape;
  return {p};
}

namespace {

// Half extents of each shape's own box.
Vec3 halfExtents(PrimitiveShape s) {
  // These must match the sizes buildPrimitive gives the shapes, or the bounds will not fit what is
  // drawn.
  switch (s) {
    case PrimitiveShape::Plane:
      return {5, 0, 5};
    case PrimitiveShape::Quad:
      return {0.5f, 0.5f, 0};
    case PrimitiveShape::Capsule:
    case PrimitiveShape::Cylinder:
      return {0.5f, 1, 0.5f};
    default:
      return {0.5f, 0.5f, 0.5f};
  }
}

}  // namespace

void MeshAsset::bounds(Vec3& min, Vec3& max) const {
  min = Vec3{1e30f, 1e30f, 1e30f};
  // The box starts inside out so that the first corner sets both ends; drawParts returns at least
  // one part, so it does not stay that way.
  max = -min;
  for (const MeshPart& p : drawParts()) {
    Mat4 m = p.localMatrix();
    Vec3 h = halfExtents(p.shape);
    for (int corner = 0; corner < 8; ++corner) {
      // Bits 1, 2 and 4 of the corner pick the sign of x, y and z: corner 5 is (+x, -y, +z).
      Vec3 c{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z};
      Vec3 w = m.transformPoint(c);
      min = {std::min(min.x, w.x), std::min(min.y, w.y), std::min(min.z, w.z)};
      max = {std::max(max.x, w.x), std::max(max.y, w.y), std::max(max.z, w.z)};
    }
  }
}

}  // namespace sw
