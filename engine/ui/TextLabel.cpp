#include "engine/ui/TextLabel.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(TextLabel, Behaviour) {
  t.field("text", &TextLabel::text);
  t.field("color", &TextLabel::color);
  t.field("fontSize", &TextLabel::fontSize);
  t.field("alignment", &TextLabel::alignment);
  t.field("worldSpace", &TextLabel::worldSpace);
  t.field("worldSize", &TextLabel::worldSize);
  t.method("SetText", &TextLabel::setText);
}

Vec2 TextLabel::alignmentFactors() const {
  int i = static_cast<int>(alignment);
  return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

}  // namespace sw
