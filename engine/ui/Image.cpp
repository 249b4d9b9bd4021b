/*
 * Sets an image's shape and fill by value or name and works out the colour it is drawn with.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/ui/UIControl.h"

namespace sw {

SW_REGISTER(Image, Behaviour) {
  t.field("color", &Image::color).range(0, 1);
  t.field("sprite", &Image::sprite);
  t.field("fill", &Image::fill);
  t.field("fillAmount", &Image::fillAmount).range(0, 1);
  t.field("raycastTarget", &Image::raycastTarget);
  t.field("tintFrom", &Image::tintFrom);
  t.method("SetFillAmount", &Image::setFillAmount);
  t.method("SetSprite", &Image::setSprite);
}

void Image::setSprite(const std::string& name) {
  const auto& names = EnumNames<ImageSprite>::names();
  auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) {
    Log::warning("image on " + gameObject().name() + ": no sprite \"" + name + "\"");
    return;
  }
  // The position in the name list is the enum value, so names and enumerators must stay in the
  // same order: "ring" is at index 2, which is Ring.
  sprite = static_cast<ImageSprite>(it - names.begin());
}

void Image::setFillAmount(float f) { fillAmount = clampf(f, 0, 1); }

Color Image::drawColor() const {
  Color c = color;
  // An explicit tintFrom wins over a control on the same object; with neither, the colour is
  // unchanged. Tinting multiplies each channel, alpha too: 0.8 under a tint of 0.5 gives 0.4.
  UIControl* ctl = tintFrom ? tintFrom.get() : getComponent<UIControl>();
  if (ctl) {
    Color t = ctl->tint();
    c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
  }
  return c;
}

}  // namespace sw
