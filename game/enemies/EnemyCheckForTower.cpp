/*
 * Registers the behaviour type with reflection, exposing no fields or methods.
 */
#include "game/enemies/EnemyCheckForTower.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(EnemyCheckForTower, Behaviour) {}

}  // namespace sw
