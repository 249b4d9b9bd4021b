/*
 * Carries a raised event to the listeners enabled at the time, and resets shared assets when a
 * ResetSO is enabled. An event holds raw pointers to its listeners and each listener points back
 * at its event: registering sets both, unregistering clears both, and the destructor of either
 * side cuts the link the other still holds. ResetSO restores values first and raises its event
 * last, so the responses read the restored ones.
 */
#include <algorithm>

#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldRanges.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/core/BoolVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/IntVariable.h"
#include "game/core/ResetSO.h"

namespace sw {

// The pass walks positions from the last to the first, re-reading the list at each step: a
// listener that unregisters itself does not disturb it, one registered during the pass waits for
// the next raise, and removing an earlier listener makes the current position run once more.
void GameEvent::Raise() {
  // Counts the raise even when nobody is listening.
  ++raised_;
  for (int i = static_cast<int>(eventListeners.size()) - 1; i >= 0; --i) {
    // Happens when a response removes several listeners. With three, if the one at position 2
    // removes itself and another, one is left; position 1 no longer exists, so the pass stops and
    // position 0 is not run.
    if (i >= static_cast<int>(eventListeners.size())) {
      Log::error("GameEvent " + name() + ": its listeners changed during a raise");
      return;
    }
    eventListeners[i]->OnEventRaised();
  }
}

GameEvent::~GameEvent() {
  for (auto* l : eventListeners) l->registeredWith_ = nullptr;
}

void GameEvent::RegisterListener(GameEventListener* listener) {
  if (!listener) return;
  // Registering twice keeps one entry in its old position, so a raise runs the listener once.
  if (std::find(eventListeners.begin(), eventListeners.end(), listener) == eventListeners.end())
    eventListeners.push_back(listener);
  listener->registeredWith_ = this;
}

void GameEvent::UnregisterListener(GameEventListener* listener) {
  if (!listener) return;
  auto it = std::find(eventListeners.begin(), eventListeners.end(), listener);
  if (it != eventListeners.end()) eventListeners.erase(it);
  // Left alone if the listener has since registered with another event, whose link must stay.
  if (listener->registeredWith_ == this) listener->registeredWith_ = nullptr;
}

SW_REGISTER(GameEvent, Asset) { t.method("Raise", &GameEvent::Raise); }

void GameEventListener::onEnable() {
  if (!Event) {
    Log::error("GameEventListener on " + gameObject().name() + " has no Event");
    return;
  }
  Event->RegisterListener(this);
}

GameEventListener::~GameEventListener() {
  // Uses the event that holds this listener, not the Event field, which may have been changed
  // since. After a normal disable it is null and nothing is left to do.
  if (registeredWith_) registeredWith_->UnregisterListener(this);
}

void GameEventListener::onDisable() {
  if (!Event) {
    Log::error("GameEventListener on " + gameObject().name() + " has no Event");
    return;
  }
  Event->UnregisterListener(this);
}

SW_REGISTER(GameEventListener, Behaviour) {
  t.field("Event", &GameEventListener::Event).required();
  t.field("Response", &GameEventListener::Response);
  t.method("OnEventRaised", &GameEventListener::OnEventRaised);
}

void ResetSO::onEnable() {
  auto missing = [&](const char* field) {
    Log::error("ResetSO on " + gameObject().name() + ": " + field + " is not set");
  };
  // Set before the checks, so time runs again even when a field is missing.
  world().setTimeScale(1);
  // Each missing field ends the reset there: without nextWave the enemy count is restored, but the
  // currency is not and no event is raised.
  if (!ActiveEnemies) return missing("ActiveEnemies");
  ActiveEnemies->RuntimeValue = ActiveEnemies->Value;
  if (!nextWave) return missing("nextWave");
  nextWave->RuntimeValue = nextWave->Value;
  if (!playerInGameCurrency) return missing("playerInGameCurrency");
  playerInGameCurrency->RuntimeValue = playerInGameCurrency->Value;
  if (!isPlayerInvincible) return missing("isPlayerInvincible");
  // This asset has no starting value to copy back, so the flag is cleared outright.
  isPlayerInvincible->Value = false;
  if (!UpdateCurrency) return missing("UpdateCurrency");
  UpdateCurrency->Raise();
}

SW_REGISTER(ResetSO, Behaviour) {
  t.field("ActiveEnemies", &ResetSO::ActiveEnemies).range(0, ranges::kCount);
  t.field("nextWave", &ResetSO::nextWave).range(0, ranges::kCount);
  t.field("playerInGameCurrency", &ResetSO::playerInGameCurrency).range(0, ranges::kAmount);
  t.field("isPlayerInvincible", &ResetSO::isPlayerInvincible);
  t.field("UpdateCurrency", &ResetSO::UpdateCurrency);
}

}  // namespace sw
