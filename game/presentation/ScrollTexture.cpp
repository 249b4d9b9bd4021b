#include "game/presentation/ScrollTexture.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "game/presentation/OnceWarnings.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

void ScrollTexture::onStart() {
  rend = getComponent<Renderer>();
  if (!rend) OnceWarnings::warn(world(), "ScrollTexture on " + gameObject().name() + ": no renderer to scroll");
}

void ScrollTexture::onUpdate() {
  // The object's own copy of its material: the shared one stays as the level data gave it.
  if (rend) rend->setTextureOffset({static_cast<float>(world().time()) * ScrollSpeed, 0});
}

SW_REGISTER(ScrollTexture, Behaviour) { t.field("ScrollSpeed", &ScrollTexture::ScrollSpeed).range(-ranges::kSpeed, ranges::kSpeed); }

}  // namespace sw
