/*
 * Appends vertices and triangles to growing lists; a triangle's vertices must be added first,
 * because their positions and normals decide its winding.
 */
#include "engine/render/MeshGeometry.h"

#include <utility>

namespace sw {

uint16_t MeshGeometry::addVertex(Vec3 p, Vec3 n) {
  positions.push_back(p);
  normals.push_back(n.normalized());
  // Indices have 16 bits, which limits a geometry to 65536 vertices.
  return static_cast<uint16_t>(positions.size() - 1);
}

void MeshGeometry::addTriangle(uint16_t a, uint16_t b, uint16_t c) {
  Vec3 face = Vec3::cross(positions[b] - positions[a], positions[c] - positions[a]);
  if (face.sqrMagnitude() < 1e-12f) return;
  if (Vec3::dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

}  // namespace sw
