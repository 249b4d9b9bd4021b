/*
 * Writes a float asset's runtime value into a label, once at start and again on each UpdateText
 * call.
 */
#include "game/presentation/UpdateUIFloat.h"

#include "engine/anim/Animator.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/ui/TextLabel.h"
#include "engine/reflect/FieldRanges.h"
#include "game/core/FloatVariable.h"
#include "game/presentation/PlayerNumber.h"

namespace sw {

void UpdateUIFloat::onStart() {
  anim = getComponent<Animator>();
  // The animator is looked up before this call, so the first draw pulses too.
  UpdateText(FloatNeedingUpdated);
}

// Shows the asset passed in, which need not be FloatNeedingUpdated and is not stored. A null one
// logs an error and leaves the old text standing.
void UpdateUIFloat::UpdateText(FloatVariable* floatVariable) {
  if (!floatVariable) {
    Log::error("UpdateUIFloat on " + gameObject().name() + ": no value to show");
    return;
  }
  if (anim) anim->play("CurrencyTextScale");
  if (TextToUpdate) TextToUpdate->setText(playerNumber(world(), floatVariable->RuntimeValue));
}

SW_REGISTER(UpdateUIFloat, Behaviour) {
  t.field("TextToUpdate", &UpdateUIFloat::TextToUpdate).required();
  t.field("FloatNeedingUpdated", &UpdateUIFloat::FloatNeedingUpdated).range(-ranges::kAmount, ranges::kAmount).required();
  t.method("UpdateText", &UpdateUIFloat::UpdateText);
}

}  // namespace sw
