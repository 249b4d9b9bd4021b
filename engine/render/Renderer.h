#pragma once
#include <memory>
#include <string_view>

#include "engine/math/Vec2.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshAsset.h"
#include "engine/scene/Behaviour.h"

namespace sw {

// Draws its object as a mesh (or a single primitive when there is no mesh asset) in a material,
// while enabled on an active object. The object's tint, if it has one, multiplies the colour.
class Renderer : public Behaviour {
  SW_TYPE(Renderer)
 public:
  MeshAsset* mesh = nullptr;
  PrimitiveShape primitive = PrimitiveShape::Cube;  // without a mesh asset
  bool castShadows = true;

  // The shared material, as level data gave it.
  Material* sharedMaterial() const { return shared_; }
  // Replaces the shared material and drops this object's own copy.
  void setSharedMaterial(Material* m);
  // This object's own copy, made from the shared one on first use, so that changing it touches
  // this object alone.
  Material& material();
  bool hasOwnMaterial() const { return own_ != nullptr; }
  // What to draw with: the own copy if there is one, else the shared material (may be null).
  const Material* drawnMaterial() const { return own_ ? own_.get() : shared_; }

  // On the object's own copy.
  void enableKeyword(std::string_view k) { material().enableKeyword(k); }
  void disableKeyword(std::string_view k) { material().disableKeyword(k); }
  bool isKeywordEnabled(std::string_view k) const {
    const Material* m = drawnMaterial();
    return m && m->isKeywordEnabled(k);
  }
  void setTextureOffset(Vec2 o) { material().textureOffset = o; }
  Vec2 textureOffset() const { return drawnMaterial() ? drawnMaterial()->textureOffset : Vec2{}; }

  bool visible() const { return isActiveAndEnabled(); }

  // Named operations for level data.
  void EnableKeyword(const std::string& k) { enableKeyword(k); }
  void DisableKeyword(const std::string& k) { disableKeyword(k); }
  void SetMaterial(Material* m) { setSharedMaterial(m); }

 private:
  friend struct RendererFields;
  Material* shared_ = nullptr;
  std::unique_ptr<Material> own_;
};

}  // namespace sw
