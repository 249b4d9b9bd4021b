/*
 * Registers the militia's contact damage as a type of its own, with no field added to its base's.
 */
#include "game/enemies/MilitiaDamageWhileColliding.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(MilitiaDamageWhileColliding, BarbarianDamageWhileColliding) {}

}  // namespace sw
