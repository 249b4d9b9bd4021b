/*
 * Shows health as a slider, a fill colour and a whole number, read afresh from two shared assets
 * on each UpdateHealthBar. HealthBarVFX is separate: it swells the whole object for a moment and
 * redraws nothing.
 */
#include "game/player/PlayerHealthBar.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/core/NumberText.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/core/FloatVariable.h"
#include "game/presentation/PlayerNumber.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

namespace {
constexpr float kPulseSeconds = 0.1f;
}

void PlayerHealthBar::UpdateHealthBar() {
  if (!MyCurrentHealth || !MyMaxHealth) return;
  if (slider) {
    // The new maximum must be in place before the value, or 120 set against an old maximum of 100
    // would stop at 100.
    slider->setMaxValue(MyMaxHealth->RuntimeValue);
    slider->setValue(MyCurrentHealth->RuntimeValue);  // the slider keeps it within its range
    if (fill) fill->color = gradient.evaluate(slider->normalizedValue());
  }
  // The number comes from the asset, not the slider, so 110 of 100 reads 110 over a full bar.
  // Halves go to the even side: 2.5 shows as 2 and 3.5 as 4.
  if (_healthTxt)
    _healthTxt->text =
        playerNumber(world(), static_cast<float>(roundHalfEven(MyCurrentHealth->RuntimeValue)));
}

void PlayerHealthBar::HealthBarVFX() { startRoutine(Pulse()); }

Routine PlayerHealthBar::Pulse() {
  // The scale is set, not multiplied, so overlapping pulses do not add up; the earliest to end
  // puts it back to one.
  transform().setLocalScale(Vec3::one() * kPulseScale);
  co_await waitSeconds(kPulseSeconds);
  transform().setLocalScale(Vec3::one());
}

SW_REGISTER(PlayerHealthBar, Behaviour) {
  t.field("slider", &PlayerHealthBar::slider).required();
  t.field("gradient", &PlayerHealthBar::gradient);
  t.field("fill", &PlayerHealthBar::fill);
  t.field("MyCurrentHealth", &PlayerHealthBar::MyCurrentHealth).range(0, ranges::kAmount).required();
  t.field("MyMaxHealth", &PlayerHealthBar::MyMaxHealth).range(1, ranges::kAmount).required();
  t.field("_healthTxt", &PlayerHealthBar::_healthTxt);
  t.method("UpdateHealthBar", &PlayerHealthBar::UpdateHealthBar);
  t.method("HealthBarVFX", &PlayerHealthBar::HealthBarVFX);
}

}  // namespace sw
