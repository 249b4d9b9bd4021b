#pragma once
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Behaviour.h"

namespace sw {

// The colour and alpha an animator gives its object. Renderers, images and text multiply their
// own colour by it when drawn; white leaves them as they are. The animator writes it whenever its
// pose changes the colour, and white when it is disabled.
class AnimatedTint : public Behaviour {
  SW_TYPE(AnimatedTint)
 public:
  Color color = Color::white();
};

}  // namespace sw
