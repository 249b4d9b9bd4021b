#include "game/player/PlayerShootController.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/core/BoolVariable.h"
#include "game/core/FloatVariable.h"
#include "game/level/ObjectPooler.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

void PlayerShootController::onUpdate() {
  float interval = _playerFireRate ? _playerFireRate->RuntimeValue : 0.0f;
  if (!_shooting || !_shooting->Value) {
    // Held full while released: the first shot after a press comes a whole interval later.
    _shotCounter = interval;
    return;
  }
  _shotCounter -= world().deltaTime();
  if (_shotCounter > 0) return;
  GameObject* bullet = ObjectPooler::Request(kBulletPool);
  // Whatever is left below zero is dropped: never more than one bullet a frame.
  _shotCounter = interval;
  if (!bullet) return;
  if (_firePoint) bullet->transform().setPositionAndRotation(_firePoint->position(), _firePoint->rotation());
  bullet->setActive(true);
}

SW_REGISTER(PlayerShootController, Behaviour) {
  t.field("_firePoint", &PlayerShootController::_firePoint).required();
  t.field("_shooting", &PlayerShootController::_shooting).required();
  t.field("_playerFireRate", &PlayerShootController::_playerFireRate).range(0.01, 60).required();
}

}  // namespace sw
