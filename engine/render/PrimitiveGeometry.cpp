/*
 * Builds the triangle meshes of the primitive shapes around the origin. Round shapes are lathed
 * from a profile of radius, height and normal, flat ones come from quads and discs. The helpers do
 * not care about triangle order, because addTriangle turns each triangle to its normals and drops
 * those without area.
 */
#include "engine/render/PrimitiveGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quat.h"

namespace sw {

namespace {

constexpr float kPi = 3.14159265358979f;

struct ProfilePoint {
  float radius, y;
  Vec3 normal;  // in the x-y plane, x outwards
};

// Sweeps a profile (top to bottom) around the y axis.
void lathe(MeshGeometry& g, const std::vector<ProfilePoint>& profile, int segments) {
  uint16_t first = static_cast<uint16_t>(g.positions.size());
  // The last vertex of a ring repeats the first one's place, so the column s + 1 never has to
  // wrap.
  int ring = segments + 1;
  for (const ProfilePoint& p : profile)
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      float c = std::cos(a), sn = std::sin(a);
      g.addVertex({p.radius * c, p.y, p.radius * sn}, {p.normal.x * c, p.normal.y, p.normal.x * sn});
    }
  for (size_t j = 0; j + 1 < profile.size(); ++j)
    for (int s = 0; s < segments; ++s) {
      auto at = [&](size_t row, int col) { return static_cast<uint16_t>(first + row * ring + col); };
      // At a pole one ring shrinks to a point, so one of the two triangles has no area and
      // addTriangle drops it.
      g.addTriangle(at(j, s), at(j, s + 1), at(j + 1, s));
      g.addTriangle(at(j, s + 1), at(j + 1, s + 1), at(j + 1, s));
    }
}

// A flat disc facing up (ny = 1) or down (ny = -1).
void disc(MeshGeometry& g, float y, float radius, float ny, int segments) {
  // Caps get vertices of their own, since sharing the side's normals would shade the rim as if it
  // were rounded.
  uint16_t centre = g.addVertex({0, y, 0}, {0, ny, 0});
  uint16_t first = static_cast<uint16_t>(g.positions.size());
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    g.addVertex({radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0});
  }
  for (int s = 0; s < segments; ++s)
    g.addTriangle(centre, static_cast<uint16_t>(first + s), static_cast<uint16_t>(first + s + 1));
}

// Rings of a half sphere of radius r centred at height cy, from its pole to its equator.
void hemisphere(std::vector<ProfilePoint>& out, float r, float cy, bool top, int rings) {
  for (int i = 0; i <= rings; ++i) {
    float a = (kPi / 2) * static_cast<float>(i) / static_cast<float>(rings);  // from the pole
    float y = std::cos(a), x = std::sin(a);
    if (!top) {
      // The bottom half runs the other way, equator to pole, so that appending it after a top half
      // keeps the profile going from top to bottom. With 2 rings the angles are 90, 45 and 0
      // degrees.
      a = (kPi / 2) * static_cast<float>(rings - i) / static_cast<float>(rings);
      y = -std::cos(a);
      x = std::sin(a);
    }
    out.push_back({r * x, cy + r * y, {x, y, 0}});
  }
}

// u and v are half edges, so the corners lie at centre ± u ± v. The normal n is given, not
// derived, and decides which side faces out.
void quad(MeshGeometry& g, Vec3 centre, Vec3 u, Vec3 v, Vec3 n) {
  uint16_t a = g.addVertex(centre - u - v, n), b = g.addVertex(centre + u - v, n);
  uint16_t c = g.addVertex(centre + u + v, n), d = g.addVertex(centre - u + v, n);
  g.addTriangle(a, b, c);
  g.addTriangle(a, c, d);
}

}  // namespace

MeshGeometry buildPrimitive(PrimitiveShape shape, int segments) {
  // Three segments are the fewest that enclose a volume. Vertex counts must stay within 16-bit
  // indices: a sphere of 16 segments has 4 rings per half and 2 * 5 * 17 = 170 vertices.
  segments = std::max(segments, 3);
  int rings = std::max(segments / 4, 2);
  MeshGeometry g;
  switch (shape) {
    case PrimitiveShape::Cube: {
      const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
      for (int i = 0; i < 3; ++i)
        for (float side : {-1.0f, 1.0f}) {
          Vec3 n = axes[i] * side;
          // The other two axes span the face: for i = 0 the normal is ±x and the edges run along y
          // and z.
          quad(g, n * 0.5f, axes[(i + 1) % 3] * 0.5f, axes[(i + 2) % 3] * 0.5f, n);
        }
      break;
    }
    case PrimitiveShape::Plane:
      quad(g, {}, {5, 0, 0}, {0, 0, 5}, Vec3::up());
      break;
    case PrimitiveShape::Quad:
      quad(g, {}, {0.5f, 0, 0}, {0, 0.5f, 0}, -Vec3::forward());
      break;
    case PrimitiveShape::Sphere: {
      std::vector<ProfilePoint> p;
      hemisphere(p, 0.5f, 0, true, rings);
      // Both halves end on the same equator ring; the band between the two copies has no area and
      // vanishes.
      hemisphere(p, 0.5f, 0, false, rings);
      lathe(g, p, segments);
      break;
    }
    case PrimitiveShape::Capsule: {
      std::vector<ProfilePoint> p;
      hemisphere(p, 0.5f, 0.5f, true, rings);
      // The equators lie at y = 0.5 and -0.5, so the lathe joins them with the straight wall, and
      // the capsule reaches from -1 to 1.
      hemisphere(p, 0.5f, -0.5f, false, rings);
      lathe(g, p, segments);
      break;
    }
    case PrimitiveShape::Cylinder:
      lathe(g, {{0.5f, 1, {1, 0, 0}}, {0.5f, -1, {1, 0, 0}}}, segments);
      disc(g, 1, 0.5f, 1, segments);
      disc(g, -1, 0.5f, -1, segments);
      break;
    case PrimitiveShape::Cone: {
      // Side normals lean up by the slope of a cone 1 high with a base radius of 0.5.
      Vec3 n = Vec3{1, 0.5f, 0}.normalized();
      lathe(g, {{0, 0.5f, n}, {0.5f, -0.5f, n}}, segments);
      disc(g, -0.5f, 0.5f, -1, segments);
      break;
    }
  }
  return g;
}

}  // namespace sw
