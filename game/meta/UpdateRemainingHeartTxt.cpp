#include "game/meta/UpdateRemainingHeartTxt.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/reflect/FieldRanges.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "game/core/IntVariable.h"
#include "game/meta/HeartStore.h"

namespace sw {

void UpdateRemainingHeartTxt::onEnable() {
  if (!heartText || !hearts) return;
  // The count kept from the last run, before anything in this scene has read it.
  HeartStore::load(world(), *hearts);
  heartText->setText(std::to_string(hearts->Value));
}

SW_REGISTER(UpdateRemainingHeartTxt, Behaviour) {
  t.field("heartText", &UpdateRemainingHeartTxt::heartText).required();
  t.field("hearts", &UpdateRemainingHeartTxt::hearts).range(0, ranges::kCount).required();
}

}  // namespace sw
