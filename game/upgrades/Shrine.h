#pragma once
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace sw {

// A place where one power-up at a time shows up above its spawn point; the hero walking into
// its trigger volume takes the power-up onto his hold point.
class Shrine : public Behaviour {
  SW_TYPE(Shrine)
 public:
  GameObject* spawnPoint = nullptr;
  Ref<GameObject> playerHoldPowerupPoint;
  bool canObjSpawn = true;
  bool objSpawned = false;

  // Does nothing while a power-up waits here.
  void SpawnObj(const ObjectTemplate* objToSpawn);
  // The power-up waiting here, if any.
  GameObject* waiting() const { return spawned_.get(); }

 protected:
  void onEnable() override;
  void onTriggerEnter(Collider& other) override;  // the collect step

 private:
  // The copy this shrine made: the spawn point may hold other children (its own effects).
  Ref<GameObject> spawned_;
};

}  // namespace sw
