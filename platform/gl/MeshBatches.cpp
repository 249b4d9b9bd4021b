/*
 * Each collect call turns the world's visible renderers into per-instance matrices and tints,
 * filed under batches found by linear search. Batches outlive the call so that their instance
 * storage is reused: they are emptied first, refilled, and erased at the end if nothing joined
 * them.
 */
#include "platform/gl/MeshBatches.h"

#include <cstring>

#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "platform/gl/Tint.h"

namespace sw {

void MeshBatches::collect(World& w) {
  for (auto& b : batches_) b.instances.clear();
  std::vector<Renderer*> renderers;
  w.findAll(renderers);
  for (Renderer* r : renderers) {
    if (!r->visible()) continue;
    const Material* m = r->drawnMaterial();
    Color tint = tintOf(r->gameObject());
    if (tint.a <= 0.002f) continue;
    // A tint alpha of 0.5 over an opaque material counts as see-through, while 0.9995 still passes
    // as opaque.
    bool transparent = tint.a < 0.999f || (m && m->color.a < 0.999f);
    const MeshAsset* mesh = r->mesh;
    // With a mesh the primitive plays no part, so it is pinned to Cube and left out of the match
    // below.
    PrimitiveShape shape = mesh ? PrimitiveShape::Cube : r->primitive;
    Batch* batch = nullptr;
    for (auto& b : batches_)
      if (b.mesh == mesh && (mesh || b.shape == shape) && b.material == m && b.transparent == transparent) {
        batch = &b;
        break;
      }
    if (!batch) {
      batches_.push_back({mesh, shape, m, transparent, {}});
      // Taken after the push, which may move the whole vector.
      batch = &batches_.back();
    }
    const Transform& t = r->transform();
    Mat4 model = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
    Instance inst{};
    std::memcpy(inst.model, model.m, sizeof inst.model);
    inst.tint[0] = tint.r;
    inst.tint[1] = tint.g;
    inst.tint[2] = tint.b;
    inst.tint[3] = tint.a;
    batch->instances.push_back(inst);
  }
  // Batches left empty this frame go, so that dropped material copies are not kept pointed at.
  std::erase_if(batches_, [](const Batch& b) { return b.instances.empty(); });
}

size_t MeshBatches::instanceCount() const {
  size_t n = 0;
  for (auto& b : batches_) n += b.instances.size();
  return n;
}

}  // namespace sw
