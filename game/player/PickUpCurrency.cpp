/*
 * Hands a trigger touch to collectOnTouch with this pickup's own assets; the tag test, the sum,
 * the event and the switching off all happen there.
 */
#include "game/player/PickUpCurrency.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/reflect/FieldRanges.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/core/StringVariable.h"
#include "game/player/Collectable.h"

namespace sw {

void PickUpCurrency::onTriggerEnter(Collider& other) {
  // With 10 in hand and a pickup worth 5, the total is 15 by the time the event is raised.
  collectOnTouch(*this, other, TagOfObjectsAbleToPickMeUp, PlayerInGameCurrency, CurrencyPickUpValue,
                 UpdateCurrencyTextEvent);
}

SW_REGISTER(PickUpCurrency, Behaviour) {
  t.field("TagOfObjectsAbleToPickMeUp", &PickUpCurrency::TagOfObjectsAbleToPickMeUp).required();
  t.field("PlayerInGameCurrency", &PickUpCurrency::PlayerInGameCurrency).range(0, ranges::kAmount).required();
  t.field("CurrencyPickUpValue", &PickUpCurrency::CurrencyPickUpValue).range(0, ranges::kAmount).required();
  // Not required: without it the total still grows, but nobody is told.
  t.field("UpdateCurrencyTextEvent", &PickUpCurrency::UpdateCurrencyTextEvent);
}

}  // namespace sw
