#include "game/upgrades/PowerUpManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/upgrades/Shrine.h"

namespace sw {

void PowerUpManager::SpawnPowerUpObj() {
  listOfActiveShrines.clear();
  world().findAllWithTag("Shrine", listOfActiveShrines);
  if (listOfActiveShrines.empty()) return;
  // The shrine is drawn before the list is looked at, so an empty list still takes its draw.
  int s = world().random().range(0, static_cast<int>(listOfActiveShrines.size()));
  if (powerUps.empty()) return;
  int p = world().random().range(0, static_cast<int>(powerUps.size()));
  GameObject* chosen = listOfActiveShrines[static_cast<size_t>(s)];
  if (auto* shrine = chosen->getComponent<Shrine>()) {
    if (const ObjectTemplate* t = powerUps[static_cast<size_t>(p)]) shrine->SpawnObj(t);
  } else {
    Log::error("PowerUpManager: " + chosen->name() + " is tagged Shrine but has no Shrine behaviour");
  }
  // Gone from the list whether or not the shrine took it.
  powerUps.erase(powerUps.begin() + p);
}

SW_REGISTER(PowerUpManager, Behaviour) {
  t.field("powerUps", &PowerUpManager::powerUps);
  t.method("SpawnPowerUpObj", &PowerUpManager::SpawnPowerUpObj);
}

}  // namespace sw
