/*
 * Builds the CPU vertices of a mesh asset or primitive and uploads them once into a vertex array
 * with its two buffers. A lookup in get() either returns the stored entry or runs the build and
 * upload; clear() deletes the GL objects, and the destructor calls it, so the GL context must
 * still be current then.
 */
#include "platform/gl/MeshCache.h"

#include <cmath>

#include "engine/render/PrimitiveGeometry.h"

namespace sw {

namespace {
// Round shapes get few segments: the game's look is low-poly.
constexpr int kSegments = 12;

void append(MeshVertices& out, PrimitiveShape shape, const Mat4& place, Color color) {
  MeshGeometry g = buildPrimitive(shape, kSegments);
  auto base = static_cast<uint16_t>(out.vertices.size());
  // Normals go through the inverse scale so that squashed parts still light correctly.
  Vec3 cx{place.at(0, 0), place.at(1, 0), place.at(2, 0)}, cy{place.at(0, 1), place.at(1, 1), place.at(2, 1)},
      cz{place.at(0, 2), place.at(1, 2), place.at(2, 2)};
  // A column squashed to nothing yields 0 instead of a division by zero, so that axis drops out of
  // the normal.
  auto inv2 = [](Vec3 c) {
    float m = c.sqrMagnitude();
    return m > 1e-12f ? 1.0f / m : 0.0f;
  };
  // With a scale of 2 along x, a normal (1, 1, 0) gets x = 1 * 1/4 * 2 = 0.5 and keeps y = 1, so
  // it leans away from the stretched axis as it should.
  float sx = inv2(cx), sy = inv2(cy), sz = inv2(cz);
  for (size_t i = 0; i < g.positions.size(); ++i) {
    Vec3 p = place.transformPoint(g.positions[i]);
    Vec3 n = g.normals[i];
    // For a rotation times a scale, the inverse transpose maps n to R * (n / s^2) * s = columns / |c|^2.
    Vec3 tn = (cx * (n.x * sx) + cy * (n.y * sy) + cz * (n.z * sz)).normalized();
    out.vertices.push_back({p.x, p.y, p.z, tn.x, tn.y, tn.z, color.r, color.g, color.b, color.a});
  }
  // A primitive's indices count from zero, so they are shifted past the parts already merged:
  // index 2 of a part added after 24 vertices becomes 26.
  for (uint16_t idx : g.indices) out.indices.push_back(static_cast<uint16_t>(base + idx));
}
}  // namespace

MeshVertices MeshVertices::ofMesh(const MeshAsset& mesh) {
  MeshVertices v;
  for (const MeshPart& p : mesh.drawParts()) append(v, p.shape, p.localMatrix(), p.color);
  return v;
}

MeshVertices MeshVertices::ofPrimitive(PrimitiveShape shape) {
  MeshVertices v;
  append(v, shape, Mat4::identity(), Color::white());
  return v;
}

MeshCache::~MeshCache() { clear(); }

void MeshCache::clear() {
  for (auto& e : entries_) {
    glDeleteVertexArrays(1, &e->vao);
    glDeleteBuffers(1, &e->vbo);
    glDeleteBuffers(1, &e->ibo);
  }
  entries_.clear();
}

MeshCache::Gpu& MeshCache::get(const MeshAsset* mesh, PrimitiveShape shape) {
  // The key is the mesh's address, not its content: changed parts at the same address keep their
  // old buffers until clear().
  for (auto& e : entries_)
    if (e->mesh == mesh && (mesh || e->shape == shape)) return *e;
  MeshVertices v = mesh ? MeshVertices::ofMesh(*mesh) : MeshVertices::ofPrimitive(shape);
  auto e = std::make_unique<Gpu>();
  e->mesh = mesh;
  e->shape = shape;
  e->indexCount = static_cast<GLsizei>(v.indices.size());
  glGenVertexArrays(1, &e->vao);
  glBindVertexArray(e->vao);
  glGenBuffers(1, &e->vbo);
  glBindBuffer(GL_ARRAY_BUFFER, e->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.vertices.size() * sizeof(MeshVertices::Vertex)),
               v.vertices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertices::Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
  glGenBuffers(1, &e->ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.indices.size() * sizeof(uint16_t)),
               v.indices.data(), GL_STATIC_DRAW);
  // The vertex array remembers its index buffer, so it is unbound before other code can bind a
  // different one into it.
  glBindVertexArray(0);
  // Entries are held by pointer, so references handed out earlier survive the vector growing;
  // clear() ends them.
  entries_.push_back(std::move(e));
  return *entries_.back();
}

}  // namespace sw
