#include "game/upgrades/Shrine.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"

namespace sw {

void Shrine::onEnable() { canObjSpawn = true; }

void Shrine::SpawnObj(const ObjectTemplate* objToSpawn) {
  if (!canObjSpawn || !objToSpawn) return;
  if (!spawnPoint) {
    Log::error("Shrine on " + gameObject().name() + ": no spawnPoint to show a power-up at");
    return;
  }
  GameObject& copy = world().instantiate(*objToSpawn, spawnPoint->transform().position(), Quat::identity());
  copy.transform().setParent(&spawnPoint->transform(), true);
  spawned_ = &copy;
  canObjSpawn = false;
  objSpawned = true;
}

void Shrine::onTriggerEnter(Collider& other) {
  // A second hero collider arriving in the same step finds the shrine already emptied.
  if (!objSpawned || !other.gameObject().compareTag("Player")) return;
  GameObject* hold = playerHoldPowerupPoint.get();
  if (!hold) {
    Log::error("Shrine on " + gameObject().name() + ": no playerHoldPowerupPoint to carry the power-up to");
    return;
  }
  // A power-up destroyed while it waited leaves the shrine empty, with nothing to hand over.
  if (GameObject* p = spawned_.get()) {
    p->transform().setPosition(hold->transform().position());
    p->transform().setParent(&hold->transform(), true);
    Log::info(gameObject().name() + ": the hero takes " + p->name());
  }
  spawned_.reset();
  canObjSpawn = true;
  objSpawned = false;
}

SW_REGISTER(Shrine, Behaviour) {
  t.field("spawnPoint", &Shrine::spawnPoint).required();
  t.field("playerHoldPowerupPoint", &Shrine::playerHoldPowerupPoint);
  t.method("SpawnObj", &Shrine::SpawnObj);
}

}  // namespace sw
