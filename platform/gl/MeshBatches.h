#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/PrimitiveShape.h"

namespace sw {

class World;

// The scene's visible renderers grouped for instanced drawing: one batch per shape and material,
// opaque batches apart from see-through ones (a tint or material with alpha below 1). Batches
// keep the order in which their first renderer was met (creation order).
class MeshBatches {
 public:
  struct Instance {
    float model[16];
    float tint[4];
  };
  struct Batch {
    const MeshAsset* mesh = nullptr;
    PrimitiveShape shape = PrimitiveShape::Cube;
    const Material* material = nullptr;  // null: plain white
    bool transparent = false;
    std::vector<Instance> instances;
  };

  void collect(World& w);
  const std::vector<Batch>& batches() const { return batches_; }
  size_t instanceCount() const;

 private:
  std::vector<Batch> batches_;
};

}  // namespace sw
