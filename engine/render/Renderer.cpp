/*
 * Registers the renderer's fields and operations for level data, and manages its two materials: a
 * shared one it points to and an own copy made on demand.
 */
#include "engine/render/Renderer.h"

#include "engine/content/ContentFieldTypes.h"

namespace sw {

// Level data sets the shared material through this field.
struct RendererFields {
  static Material* Renderer::*shared() { return &Renderer::shared_; }
};

SW_REGISTER(Renderer, Behaviour) {
  t.field("mesh", &Renderer::mesh);
  t.field("primitive", &Renderer::primitive);
  t.field("castShadows", &Renderer::castShadows);
  t.field("material", RendererFields::shared());
  t.method("EnableKeyword", &Renderer::EnableKeyword);
  t.method("DisableKeyword", &Renderer::DisableKeyword);
  t.method("SetMaterial", &Renderer::SetMaterial);
}

void Renderer::setSharedMaterial(Material* m) {
  shared_ = m;
  // Ends the life of the copy, so a reference taken earlier from material() must not be used after
  // this.
  own_.reset();
}

Material& Renderer::material() {
  if (!own_) {
    own_ = shared_ ? shared_->clone() : std::make_unique<Material>();
    // Without a shared material, the copy is a default one named after the object.
    if (!shared_) own_->setName(gameObject().name() + " material");
  }
  return *own_;
}

}  // namespace sw
