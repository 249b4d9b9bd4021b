/*
 * Registers a light's fields with their ranges and finds the main light by walking the world's
 * lights in the order findAll lists them, returning null when none is active.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(DirectionalLight, Behaviour) {
  t.field("color", &DirectionalLight::color).range(0, 1);
  t.field("intensity", &DirectionalLight::intensity).range(0, ranges::kScale);
  t.field("ambientColor", &DirectionalLight::ambientColor).range(0, 1);
}

DirectionalLight* DirectionalLight::main(World& w) {
  std::vector<DirectionalLight*> all;
  w.findAll(all);
  for (auto* l : all)
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

}  // namespace sw
