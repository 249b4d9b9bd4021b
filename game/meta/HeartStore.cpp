/*
 * Reads and writes the heart count under one preference key; with no stored key, load leaves the
 * variable's Value as it is.
 */
#include "game/meta/HeartStore.h"

#include "engine/app/Preferences.h"
#include "engine/scene/World.h"
#include "game/core/IntVariable.h"

namespace sw {

void HeartStore::load(World& world, IntVariable& hearts) {
  auto& prefs = world.system<Preferences>();
  if (prefs.hasKey(kKey)) hearts.Value = prefs.getInt(kKey, hearts.Value);
}

void HeartStore::save(World& world, const IntVariable& hearts) { world.system<Preferences>().setInt(kKey, hearts.Value); }

}  // namespace sw
