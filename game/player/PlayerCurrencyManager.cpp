/*
 * Registers an empty behaviour, with no fields or methods exposed.
 */
#include "game/player/PlayerCurrencyManager.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(PlayerCurrencyManager, Behaviour) {}

}  // namespace sw
