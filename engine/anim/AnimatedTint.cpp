/*
 * Registers the tint's colour as a field ranged 0 to 1.
 */
#include "engine/anim/AnimatedTint.h"

namespace sw {

SW_REGISTER(AnimatedTint, Behaviour) { t.field("color", &AnimatedTint::color).range(0, 1); }

}  // namespace sw
