/*
 * Draws the current experience against its maximum on a slider and tints the fill by how full that
 * slider is, once at start and again on each call of UpdateExpBar.
 */
#include "game/player/ExpBar.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldRanges.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/FloatVariable.h"

namespace sw {

void ExpBar::onStart() { UpdateExpBar(); }

void ExpBar::UpdateExpBar() {
  if (!slider || !MyCurrentExp || !MyMaxExp) {
    Log::error("ExpBar on " + gameObject().name() + ": no slider or experience to show");
    return;
  }
  // The maximum goes first because the slider keeps its value within its range: going from 50 of
  // 100 to 150 of 200, the old maximum would cut 150 to 100.
  slider->setMaxValue(MyMaxExp->RuntimeValue);
  slider->setValue(MyCurrentExp->RuntimeValue);
  if (fill) fill->color = gradient.evaluate(slider->normalizedValue());
}

SW_REGISTER(ExpBar, Behaviour) {
  t.field("slider", &ExpBar::slider).required();
  t.field("gradient", &ExpBar::gradient);
  t.field("fill", &ExpBar::fill);
  t.field("MyCurrentExp", &ExpBar::MyCurrentExp).range(0, ranges::kAmount).required();
  t.field("MyMaxExp", &ExpBar::MyMaxExp).range(1, ranges::kAmount).required();
  t.method("UpdateExpBar", &ExpBar::UpdateExpBar);
}

}  // namespace sw
