#pragma once
#include <limits>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace sw {

class Animator;
class CharacterMover;
class Collider;
class FloatVariable;
class FloatingJoystick;
class LineDrawer;
class SFXAudioManager;

// The hero's legs and power-up beam: the joystick steers at full speed in world axes, and while
// the hero stands still the nearest tower in range is linked by a beam and powered up.
class PlayerMove : public Behaviour {
  SW_TYPE(PlayerMove)
 public:
  FloatingJoystick* _moveJoystick = nullptr;
  FloatVariable* _moveSpeed = nullptr;
  CharacterMover* controller = nullptr;
  Animator* _anim = nullptr;
  Vec3 _playerDirection;
  Vec3 _moveInput;
  Vec3 _moveVelocity;
  LayerMask towerLayer;
  float beamRange = 5;
  float lookTowardsSpeed = 5;
  float closestDist = std::numeric_limits<float>::infinity();
  Ref<GameObject> closestTowerObj;
  Transform* powerUpBeamPos = nullptr;
  LineDrawer* LR = nullptr;
  GameObject* playerBeamFX = nullptr;
  RoutineHandle fadeCO;

  void LookTowards(const Transform& lookAtTarget);

 protected:
  void onStart() override;
  void onUpdate() override;
  void onPhysicsStep() override;

 private:
  // Returns whether the frame step goes on to hide the beam.
  bool whileMoving(SFXAudioManager* sfx);
  bool whileStill(SFXAudioManager* sfx);
  void setPowered(GameObject& tower, bool on);
  void hideBeam();

  std::vector<Collider*> towersInRange_;  // kept to spare an allocation every frame
};

}  // namespace sw
