/*
 * Adds experience on a touch through collectOnTouch, with this pickup's experience total and worth
 * as the amounts.
 */
#include "game/player/PickUpExp.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/reflect/FieldRanges.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/core/StringVariable.h"
#include "game/player/Collectable.h"

namespace sw {

void PickUpExp::onTriggerEnter(Collider& other) {
  // UpdateExpBar is an event here, not the ExpBar method of the same name; it is raised once the
  // total has grown.
  collectOnTouch(*this, other, TagOfObjectsAbleToPickMeUp, PlayerInGameExp, ExpWorth, UpdateExpBar);
}

SW_REGISTER(PickUpExp, Behaviour) {
  t.field("TagOfObjectsAbleToPickMeUp", &PickUpExp::TagOfObjectsAbleToPickMeUp).required();
  t.field("PlayerInGameExp", &PickUpExp::PlayerInGameExp).range(0, ranges::kAmount).required();
  t.field("ExpWorth", &PickUpExp::ExpWorth).range(0, ranges::kAmount).required();
  t.field("UpdateExpBar", &PickUpExp::UpdateExpBar);
}

}  // namespace sw
