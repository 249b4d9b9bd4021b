#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vec3.h"

namespace sw {

// Triangles ready for a vertex buffer. Each triangle (a, b, c) is wound so that
// cross(b - a, c - a) points out of the surface, along its normals.
struct MeshGeometry {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<uint16_t> indices;

  uint16_t addVertex(Vec3 p, Vec3 n);
  // Adds the triangle wound to face along its vertices' normals; drops degenerate ones.
  void addTriangle(uint16_t a, uint16_t b, uint16_t c);
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

}  // namespace sw
