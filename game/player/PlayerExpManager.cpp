#include "game/player/PlayerExpManager.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldRanges.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/core/IntVariable.h"

namespace sw {

void PlayerExpManager::onCreate() {
  if (!currentExp || !MaxExp || !_playerLvl) {
    Log::error("PlayerExpManager on " + gameObject().name() + ": no experience, threshold or level asset");
    return;
  }
  currentExp->RuntimeValue = 0;
  _playerLvl->Value = 0;
  if (canLevel()) MaxExp->RuntimeValue = _playerExpNeededToLvl[0]->RuntimeValue;
  else Log::error("PlayerExpManager on " + gameObject().name() + ": no threshold for the first level");
}

bool PlayerExpManager::canLevel() const {
  if (!_playerLvl) return false;
  int lvl = _playerLvl->Value;
  return lvl >= 0 && lvl < static_cast<int>(_playerExpNeededToLvl.size()) &&
         _playerExpNeededToLvl[static_cast<size_t>(lvl)];
}

void PlayerExpManager::onUpdate() {
  // A stopped game (an upgrade choice open, the pause screen) holds the next level-up until it
  // runs again, so that every level-up gets a choice of its own.
  if (world().timeScale() == 0 || !currentExp || !MaxExp || !canLevel()) return;
  if (currentExp->RuntimeValue < _playerExpNeededToLvl[static_cast<size_t>(_playerLvl->Value)]->RuntimeValue) return;
  if (PlayerLeveldUp) PlayerLeveldUp->Raise();
  LevelPlayerUp();
  if (ExpIncreased) ExpIncreased->Raise();
}

void PlayerExpManager::LevelPlayerUp() {
  if (!currentExp || !MaxExp || !canLevel()) return;  // past the table's end: the hero levels no more
  currentExp->RuntimeValue -= MaxExp->RuntimeValue;
  _playerLvl->Value += 1;
  // After the last entry the bar keeps the last threshold.
  if (canLevel()) MaxExp->RuntimeValue = _playerExpNeededToLvl[static_cast<size_t>(_playerLvl->Value)]->RuntimeValue;
}

SW_REGISTER(PlayerExpManager, Behaviour) {
  t.field("_playerExpNeededToLvl", &PlayerExpManager::_playerExpNeededToLvl).range(1, ranges::kAmount).nonEmpty();
  t.field("currentExp", &PlayerExpManager::currentExp).range(0, ranges::kAmount).required();
  t.field("MaxExp", &PlayerExpManager::MaxExp).range(1, ranges::kAmount).required();
  t.field("_playerLvl", &PlayerExpManager::_playerLvl).range(0, ranges::kCount).required();
  t.field("PlayerLeveldUp", &PlayerExpManager::PlayerLeveldUp);
  t.field("ExpIncreased", &PlayerExpManager::ExpIncreased);
  t.method("LevelPlayerUp", &PlayerExpManager::LevelPlayerUp);
}

}  // namespace sw
