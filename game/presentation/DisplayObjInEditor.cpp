/*
 * Registers the marker type, which has no fields or methods.
 */
#include "game/presentation/DisplayObjInEditor.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(DisplayObjInEditor, Behaviour) {}

}  // namespace sw
