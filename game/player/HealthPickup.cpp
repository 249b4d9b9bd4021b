/*
 * Heals on the touch of an object tagged Player: the health grows, the amount floats up as a green
 * number, the event is raised and the pickup is destroyed. The sum is not capped here, so 90 and a
 * pickup of 20 make 110.
 */
#include "game/player/HealthPickup.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/presentation/FloatingText.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

void HealthPickup::onTriggerEnter(Collider& other) {
  // A second hero collider meeting it in the same step finds it already taken.
  if (taken_ || !other.gameObject().compareTag("Player")) return;
  taken_ = true;
  // Without a health asset the pickup still shows its number, raises its event and goes.
  if (playersCurrentHealth) playersCurrentHealth->RuntimeValue += _damage;
  FloatingTxt(_damage, other.transform(), "+", Color32::green());
  // Raised after the health has grown, so that listeners read the new value.
  if (PlayerHealthIncreasedEvent) PlayerHealthIncreasedEvent->Raise();
  world().destroy(gameObject());
}

void HealthPickup::FloatingTxt(float damage, const Transform& transformToSpawnTxtAt, const std::string& type,
                               Color32 color) {
  FloatingText::showPooled(damage, transformToSpawnTxtAt, type, color);
}

SW_REGISTER(HealthPickup, Behaviour) {
  t.field("_damage", &HealthPickup::_damage).range(0, ranges::kAmount);
  t.field("playersCurrentHealth", &HealthPickup::playersCurrentHealth).range(0, ranges::kAmount).required();
  t.field("PlayerHealthIncreasedEvent", &HealthPickup::PlayerHealthIncreasedEvent);
}

}  // namespace sw
