#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Ref.h"

namespace sw {

class Collider;
class NavAgent;
class FloatVariable;
class Animator;

// The mover every enemy kind derives from: the navigation agent, the choice of target (the hero
// or the nearest tower) re-taken every half second with short locks, the slow debuff, and facing.
// Kinds override the creation step, the enabling step and Move().
class EnemyMove : public Behaviour {
  SW_TYPE(EnemyMove)
 public:
  NavAgent* navigationAgent = nullptr;
  Ref<GameObject> targetDestination;  // the current target's object (its transform is the target)
  Ref<GameObject> player;
  float MyMoveSpeed = 0;
  float LookTowardsSpeed = 0;
  float _slowTowerDuration = 0;
  float _slowAmount = 0;
  GameObject* slowEffect = nullptr;
  bool _slowDebuff = false;
  float _slowDurationTimer = 0;
  FloatVariable* EnemyDetectionRange = nullptr;
  LayerMask TowerLayerMask;
  LayerMask PlayerMask;
  float playerAggroTimer = 0;
  float playerAggroTime = 0;
  bool playerHasAggro = false;
  float towerAggroTimer = 0;
  float towerAggroTime = 0;
  bool towerHasAggro = false;
  Animator* anim = nullptr;

  void SetEnemyMoveSpeed(float enemyMoveSpeed);
  float GetEnemyMoveSpeed() const;
  // Slows to MyMoveSpeed / slowAmount for slowDuration seconds; a renewal restarts the time.
  void SetSlowDebuffTrue(float slowAmount, float slowDuration);
  void SlowDebuff();
  void LookTowards();
  void GetNavComponent();
  void CheckForObjectsInRadius();

 protected:
  void onCreate() override;  // overridable creation step: kinds call the base first
  void onEnable() override;  // overridable enabling step: kinds call the base first
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
  virtual void Move();

 private:
  std::vector<Collider*> found_;  // scratch for the search, kept so that searches reuse its memory
};

}  // namespace sw
