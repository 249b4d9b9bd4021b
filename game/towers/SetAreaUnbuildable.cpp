#include "game/towers/SetAreaUnbuildable.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

// Level data may start a square taken, where something of the scene stands on it.
SW_REGISTER(SetAreaUnbuildable, Behaviour) { t.field("_hasAreaBeenBuiltOn", &SetAreaUnbuildable::_hasAreaBeenBuiltOn); }

}  // namespace sw
