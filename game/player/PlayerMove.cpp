#include "game/player/PlayerMove.h"

#include "engine/anim/Animator.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/LineDrawer.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/FloatVariable.h"
#include "game/towers/TowersDefault.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

void PlayerMove::onStart() {
  _anim = getComponentInChildren<Animator>();
  _moveJoystick = world().findFirst<FloatingJoystick>();
}

void PlayerMove::onUpdate() {
  float v = _moveJoystick ? _moveJoystick->vertical() : 0.0f;
  float h = _moveJoystick ? _moveJoystick->horizontal() : 0.0f;
  // World axes, not the camera's: up on the stick is always +z.
  _playerDirection = Vec3::forward() * v + Vec3::right() * h;
  _moveInput = _playerDirection.normalized();
  _moveVelocity = _moveInput * (_moveSpeed ? _moveSpeed->RuntimeValue : 0.0f);

  if (_playerDirection.sqrMagnitude() > 0) {
    Vec3 look = _playerDirection * world().deltaTime();
    // While time stands still the look vector is zero; the hero keeps the way it faced.
    if (look.normalized().sqrMagnitude() > 0) transform().setRotation(Quat::lookRotation(look, Vec3::up()));
  }

  SFXAudioManager* sfx = SFXAudioManager::instance.get();
  bool hide = _playerDirection != Vec3::zero() ? whileMoving(sfx) : whileStill(sfx);
  if (hide) hideBeam();
}

bool PlayerMove::whileMoving(SFXAudioManager* sfx) {
  // One fade at a time: the handle stays until the next beam finds the sound silent.
  if (sfx && sfx->IsPlaying("PlayerBeam") && !fadeCO)
    fadeCO = sfx->startRoutine(sfx->FadeOut("PlayerBeam", 0.5f));
  if (_anim) _anim->setBool("IsRunning", true);
  if (sfx && !sfx->IsPlaying("PlayerMove")) sfx->Play("PlayerMove");
  // Without a live target the beam is hidden too, so a tower removed from the scene under the
  // beam does not leave the line hanging while the hero runs.
  if (GameObject* target = closestTowerObj.get()) setPowered(*target, false);
  closestTowerObj.reset();
  return true;
}

bool PlayerMove::whileStill(SFXAudioManager* sfx) {
  if (_anim) _anim->setBool("IsRunning", false);
  if (sfx && world().timeScale() == 0) sfx->Stop("PlayerBeam");
  if (GameObject* target = closestTowerObj.get()) LookTowards(target->transform());
  if (sfx && sfx->IsPlaying("PlayerMove")) sfx->Stop("PlayerMove");

  Vec3 here = transform().position();
  world().system<Physics>().overlapSphere(here, beamRange, towerLayer, towersInRange_);
  if (towersInRange_.empty()) return true;

  closestDist = std::numeric_limits<float>::infinity();
  for (Collider* c : towersInRange_) {
    float d = Vec3::distance(here, c->transform().position());
    if (d >= closestDist) continue;  // on a tie the earlier collider keeps the beam
    closestDist = d;
    GameObject* current = closestTowerObj.get();
    if (current && current != &c->gameObject()) {
      setPowered(*current, false);
      hideBeam();
    }
    closestTowerObj = &c->gameObject();
  }

  if (sfx && !sfx->IsPlaying("PlayerBeam")) {
    if (fadeCO) {
      sfx->stopRoutine(fadeCO);
      fadeCO = {};
    }
    if (world().timeScale() > 0) sfx->Play("PlayerBeam");
  }

  if (!closestTowerObj) return true;  // only with non-finite positions
  GameObject& target = *closestTowerObj;
  setPowered(target, true);
  if (LR) {
    if (LR->positionCount() < 2) LR->setPositionCount(2);
    LR->setEnabled(true);
    if (powerUpBeamPos) LR->setPosition(0, powerUpBeamPos->position());
    Vec3 end = target.transform().position();
    LR->setPosition(1, {end.x, 0.5f, end.z});
  }
  if (playerBeamFX) playerBeamFX->setActive(true);
  return false;
}

void PlayerMove::setPowered(GameObject& tower, bool on) {
  if (auto* t = tower.getComponent<TowersDefault>()) t->powerdUp = on;
}

void PlayerMove::hideBeam() {
  if (LR) LR->setEnabled(false);
  if (playerBeamFX) playerBeamFX->setActive(false);
}

void PlayerMove::LookTowards(const Transform& lookAtTarget) {
  Vec3 from = transform().position();
  Vec3 to = lookAtTarget.position();
  Vec3 flat{to.x - from.x, 0, to.z - from.z};
  if (flat.normalized().sqrMagnitude() == 0) return;  // standing on it: no way to face
  Quat wanted = Quat::lookRotation(flat, Vec3::up());
  transform().setRotation(
      Quat::slerp(transform().rotation(), wanted, world().deltaTime() * lookTowardsSpeed));
}

void PlayerMove::onPhysicsStep() {
  if (controller) controller->move(_moveVelocity * world().deltaTime());
}

SW_REGISTER(PlayerMove, Behaviour) {
  t.field("_moveSpeed", &PlayerMove::_moveSpeed).range(0, ranges::kSpeed).required();
  t.field("controller", &PlayerMove::controller).required();
  t.field("towerLayer", &PlayerMove::towerLayer);
  t.field("beamRange", &PlayerMove::beamRange).range(0, ranges::kExtent);
  t.field("lookTowardsSpeed", &PlayerMove::lookTowardsSpeed).range(0, ranges::kSpeed);
  t.field("closestDist", &PlayerMove::closestDist).range(0, ranges::kExtent);
  t.field("powerUpBeamPos", &PlayerMove::powerUpBeamPos).required();
  t.field("LR", &PlayerMove::LR).required();
  t.field("playerBeamFX", &PlayerMove::playerBeamFX).required();
}

}  // namespace sw
