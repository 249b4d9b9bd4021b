/*
 * Writes the prefix and level to a label at start and again on each UpdateText call; it does not
 * watch the level, so a change shows only after such a call.
 */
#include "game/presentation/PlayerLevelText.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldRanges.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/ui/TextLabel.h"
#include "game/core/IntVariable.h"

namespace sw {

void PlayerLevelText::UpdateText() {
  if (!TextToUpdate || !PlayerLevel) {
    Log::error("PlayerLevelText on " + gameObject().name() + ": no label or level to show");
    return;
  }
  // With a prefix of "Level " and firstShownAs 1, a stored level of 4 shows as "Level 5".
  TextToUpdate->setText(prefix + std::to_string(PlayerLevel->Value + firstShownAs));
}

SW_REGISTER(PlayerLevelText, Behaviour) {
  t.field("TextToUpdate", &PlayerLevelText::TextToUpdate).required();
  t.field("PlayerLevel", &PlayerLevelText::PlayerLevel).range(0, ranges::kCount).required();
  t.field("prefix", &PlayerLevelText::prefix);
  t.field("firstShownAs", &PlayerLevelText::firstShownAs).range(0, 1);
  t.method("UpdateText", &PlayerLevelText::UpdateText);
}

}  // namespace sw
