/*
 * Drives a slider and its fill colour from health values. SetMaxHealth sets the range and fills
 * the bar, so it comes before SetHealth, which colours by the share of that range.
 */
#include "game/enemies/HealthBar.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace sw {

void HealthBar::SetMaxHealth(float health) {
  if (slider) {
    // The maximum goes first: the slider would cut a larger value to the old range.
    slider->setMaxValue(health);
    slider->setValue(health);
  }
  if (fill) fill->color = gradient.evaluate(1);
}

void HealthBar::SetHealth(float health) {
  if (!slider) return;
  slider->setValue(health);  // the slider keeps it within its range
  if (fill) fill->color = gradient.evaluate(slider->normalizedValue());
}

SW_REGISTER(HealthBar, Behaviour) {
  t.field("slider", &HealthBar::slider);
  t.field("gradient", &HealthBar::gradient);
  t.field("fill", &HealthBar::fill);
  t.method("SetMaxHealth", &HealthBar::SetMaxHealth);
  t.method("SetHealth", &HealthBar::SetHealth);
}

}  // namespace sw
