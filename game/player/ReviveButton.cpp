#include "game/player/ReviveButton.h"

#include <string>

#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldRanges.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/core/BoolVariable.h"
#include "game/core/GameEvent.h"
#include "game/core/IntVariable.h"
#include "game/level/GameStateManager.h"
#include "game/meta/HeartStore.h"
#include "game/player/PlayerHealthManager.h"

namespace sw {

void ReviveButton::onStart() {
  // The hearts left at the end of the last run, not the designer's count.
  if (hearts) HeartStore::load(world(), *hearts);
  FindHero();
}

void ReviveButton::FindHero() {
  player = world().findWithTag("Player");
  healthManager = player ? player->getComponent<PlayerHealthManager>() : nullptr;
}

void ReviveButton::RevivePlayer() {
  if (!hearts || !playerDead) return;
  // A tap can come in the very frame the page is shown, before its first frame step.
  if (!healthManager) FindHero();
  if (hearts->Value <= 0) return;
  // A press that reaches a living hero (the page shown by mistake, a second tap) must not cost a
  // heart.
  if (!playerDead->Value) return;
  playerDead->Value = false;
  if (healthManager) healthManager->Revive();
  hearts->Value -= 1;
  HeartStore::save(world(), *hearts);
  Log::info("hearts remaining = " + std::to_string(hearts->Value));
  if (playerInvincibleEvent) playerInvincibleEvent->Raise();
  if (defeatScreen) defeatScreen->setActive(false);
  if (stateManager) stateManager->ResumeGame();
  if (joystick) joystick->setActive(true);
  if (playerHealthIncreaseEvent) playerHealthIncreaseEvent->Raise();
}

SW_REGISTER(ReviveButton, Behaviour) {
  t.field("defeatScreen", &ReviveButton::defeatScreen).required();
  t.field("hearts", &ReviveButton::hearts).range(0, ranges::kCount).required();
  t.field("playerDead", &ReviveButton::playerDead).required();
  t.field("stateManager", &ReviveButton::stateManager).required();
  t.field("joystick", &ReviveButton::joystick);
  t.field("playerInvincibleEvent", &ReviveButton::playerInvincibleEvent);
  t.field("playerHealthIncreaseEvent", &ReviveButton::playerHealthIncreaseEvent);
  t.method("RevivePlayer", &ReviveButton::RevivePlayer);
}

}  // namespace sw
