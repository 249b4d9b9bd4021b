#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class FloatVariable;

// Brings a scene-placed enemy to life a set time after its own object is enabled, and switches
// off the effect that announced it. The enemy joins the level's count of active enemies, as a
// spawned one does, so that its wave waits for it and its death leaves the count right.
class ActivateEnemy : public Behaviour {
  SW_TYPE(ActivateEnemy)
 public:
  GameObject* EnemyToSetActive = nullptr;
  GameObject* ParticleToSetUnActive = nullptr;
  float timeUntilSpawn = 0;  // seconds of game time
  FloatVariable* NumberOfActiveEnemies = nullptr;

 protected:
  void onEnable() override;

 private:
  Routine Wake();
};

}  // namespace sw
