/*
 * Tests generated meshes by their geometry rather than by stored vertex lists, so a builder may
 * change its tessellation and still pass. Each row gives a shape, the half extents it must stay
 * within and whether its surface is closed. One loop then checks the fit, the winding against the
 * normals and, for closed shapes, the enclosed volume.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/PrimitiveGeometry.h"

using namespace sw;

namespace {

// Every shape: within its stated box, closed where it should be, and every triangle facing out.
TEST(PrimitiveGeometryTest, ShapesFitTheirBoxesAndFaceOutwards) {
  struct Case {
    PrimitiveShape shape;
    Vec3 half;
    bool closed;
  } cases[] = {
      {PrimitiveShape::Cube, {0.5f, 0.5f, 0.5f}, true}, {PrimitiveShape::Sphere, {0.5f, 0.5f, 0.5f}, true},
      {PrimitiveShape::Capsule, {0.5f, 1, 0.5f}, true}, {PrimitiveShape::Cylinder, {0.5f, 1, 0.5f}, true},
      {PrimitiveShape::Cone, {0.5f, 0.5f, 0.5f}, true}, {PrimitiveShape::Plane, {5, 0, 5}, false},
      {PrimitiveShape::Quad, {0.5f, 0.5f, 0}, false},
  };
  for (auto& c : cases) {
    MeshGeometry g = buildPrimitive(c.shape, 16);
    ASSERT_GT(g.triangleCount(), 0);
    ASSERT_EQ(g.positions.size(), g.normals.size());
    Vec3 hi;
    for (Vec3 p : g.positions) {
      EXPECT_LE(std::fabs(p.x), c.half.x + 1e-5f);
      EXPECT_LE(std::fabs(p.y), c.half.y + 1e-5f);
      EXPECT_LE(std::fabs(p.z), c.half.z + 1e-5f);
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    EXPECT_NEAR(hi.y, c.half.y, 1e-4f) << static_cast<int>(c.shape);
    // Summed over a closed surface, outward face areas cancel; the volume they enclose is positive.
    Vec3 areaSum;
    float volume = 0;
    for (size_t i = 0; i < g.indices.size(); i += 3) {
      Vec3 a = g.positions[g.indices[i]], b = g.positions[g.indices[i + 1]],
           d = g.positions[g.indices[i + 2]];
      // The cross product follows the winding, so a positive dot product with the corner normals
      // means the two agree. A triangle of no area gives 0 and fails.
      Vec3 face = Vec3::cross(b - a, d - a);
      EXPECT_GT(Vec3::dot(face, g.normals[g.indices[i]] + g.normals[g.indices[i + 1]] +
                                    g.normals[g.indices[i + 2]]),
                0);
      areaSum += face;
      // Signed volume of the tetrahedron from the origin to this triangle. The sum turns negative
      // for a mesh that is inside out, even when its normals are flipped to match.
      volume += Vec3::dot(a, Vec3::cross(b, d)) / 6;
    }
    if (c.closed) {
      EXPECT_LT(areaSum.magnitude(), 1e-3f) << static_cast<int>(c.shape);
      EXPECT_GT(volume, 0.1f) << static_cast<int>(c.shape);
    }
  }
  EXPECT_NEAR(buildPrimitive(PrimitiveShape::Quad).normals[0].z, -1, 1e-6f);  // faces a camera looking +z
}

}  // namespace
