/*
 * Registers the marker type with no fields or methods of its own.
 */
#include "game/towers/SetTowerActive.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(SetTowerActive, Behaviour) {}

}  // namespace sw
