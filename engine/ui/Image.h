#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace sw {

class UIControl;

// How much of an image a bar shows: the fill amount is the shown fraction, from the left or from
// the bottom.
enum class ImageFill { None, Horizontal, Vertical };
SW_ENUM(ImageFill, "None", "Horizontal", "Vertical")

// The shape an image is drawn as inside its rectangle; the renderer draws each one itself, with
// smooth edges at any size. A shape stretches to the rectangle (a circle in a wide one is an
// ellipse), and a fill cuts it rather than squeezing it.
enum class ImageSprite { None, Circle, Ring, SoftCircle, RoundedRect };
SW_ENUM(ImageSprite, "none", "circle", "ring", "softCircle", "roundedRect")

// A coloured rectangle, or a coloured shape, filling its object's UIRect. The renderer draws it
// from these fields alone; game code and animation change them directly.
class Image : public Behaviour {
  SW_TYPE(Image)
 public:
  Color color = Color::white();
  ImageSprite sprite = ImageSprite::None;  // none: a plain colour rectangle
  ImageFill fill = ImageFill::None;
  float fillAmount = 1;
  bool raycastTarget = true;
  // The control whose state this image shows (dimmed, pressed), for a picture drawn inside a
  // larger touch area; empty: a control on the image's own object, if any.
  Ref<UIControl> tintFrom;

  void setFillAmount(float f);
  // An unknown name is a warning and leaves the sprite as it was.
  void setSprite(const std::string& name);
  // The colour to draw with, tinted by its control (dimmed when not interactable).
  Color drawColor() const;
};

}  // namespace sw
