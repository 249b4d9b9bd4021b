#pragma once
#include <memory>
#include <vector>

#include "engine/render/MeshAsset.h"
#include "engine/render/PrimitiveShape.h"
#include "platform/gl/GlApi.h"

namespace sw {

// The vertices of one drawable shape: a mesh asset's parts merged, each part placed and carrying
// its colour, or a single primitive.
struct MeshVertices {
  struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float r, g, b, a;
  };
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;

  static MeshVertices ofMesh(const MeshAsset& mesh);
  static MeshVertices ofPrimitive(PrimitiveShape shape);
};

// GPU buffers of every shape drawn so far, uploaded on first use and kept: mesh assets live as
// long as the content they came from.
class MeshCache {
 public:
  struct Gpu {
    const MeshAsset* mesh = nullptr;
    PrimitiveShape shape = PrimitiveShape::Cube;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };

  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // Instance attributes (locations 3..7) come from `instanceBuffer`, bound per draw.
  Gpu& get(const MeshAsset* mesh, PrimitiveShape shape);
  void clear();

 private:
  std::vector<std::unique_ptr<Gpu>> entries_;
};

}  // namespace sw
