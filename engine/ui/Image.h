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

// A coloured, optionally textured rectangle filling its object's UIRect. The renderer draws it
// from these fields alone; game code and animation change them directly.
class Image : public Behaviour {
  SW_TYPE(Image)
 public:
  Color color = Color::white();
  std::string sprite;  // empty: a plain colour rectangle
  ImageFill fill = ImageFill::None;
  float fillAmount = 1;
  bool raycastTarget = true;
  // The control whose state this image shows (dimmed, pressed), for a picture drawn inside a
  // larger touch area; empty: a control on the image's own object, if any.
  Ref<UIControl> tintFrom;

  void setFillAmount(float f);
  void setSprite(const std::string& name) { sprite = name; }
  // The colour to draw with, tinted by its control (dimmed when not interactable).
  Color drawColor() const;
};

}  // namespace sw
