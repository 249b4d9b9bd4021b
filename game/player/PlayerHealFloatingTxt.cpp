/*
 * Registers an empty behaviour, with no fields or methods exposed.
 */
#include "game/player/PlayerHealFloatingTxt.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(PlayerHealFloatingTxt, Behaviour) {}

}  // namespace sw
