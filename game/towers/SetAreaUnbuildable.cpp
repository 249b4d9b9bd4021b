#include "game/towers/SetAreaUnbuildable.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(SetAreaUnbuildable, Behaviour) {}

}  // namespace sw
