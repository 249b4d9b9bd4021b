#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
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

  // Floating numbers: from the moment the label is enabled it is drawn `drift` world units a
  // second away from its object, and fades out over `fadeTime` seconds once `fadeAfter` seconds
  // have passed (a negative fadeAfter never fades), in game time. Only drawing applies it: the
  // object stays put, so a crowd of numbers costs the simulation nothing.
  Vec3 drift;
  float fadeAfter = -1;
  float fadeTime = 0;
  Vec3 driftOffset(double now) const;
  // Factor on the colour's alpha: 1 until fadeAfter, 0 from fadeAfter + fadeTime on.
  float fade(double now) const;
  double shownAt() const { return shownAt_; }

  void setText(const std::string& t) { text = t; }
  // Horizontal and vertical placement of the text in its box: 0 left/bottom, 0.5 centre, 1 right/top.
  Vec2 alignmentFactors() const;

 protected:
  void onEnable() override;

 private:
  double shownAt_ = 0;
};

}  // namespace sw
