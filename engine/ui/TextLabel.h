#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/scene/Behaviour.h"

namespace sw {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
SW_ENUM(TextAlignment, "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom",
        "BottomRight")

// A line or block of text. In screen space it fills its object's UIRect and fontSize is in canvas
// units; in world space (worldSpace set, on any scene object) it is a flat box of worldSize world
// units centred on the object, facing along its forward axis, and fontSize is in world units too.
class TextLabel : public Behaviour {
  SW_TYPE(TextLabel)
 public:
  std::string text;
  Color color = Color::white();
  float fontSize = 36;
  TextAlignment alignment = TextAlignment::Center;
  bool worldSpace = false;
  Vec2 worldSize{2, 0.5f};

  void setText(const std::string& t) { text = t; }
  // Horizontal and vertical placement of the text in its box: 0 left/bottom, 0.5 centre, 1 right/top.
  Vec2 alignmentFactors() const;
};

}  // namespace sw
