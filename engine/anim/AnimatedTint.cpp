#include "engine/anim/AnimatedTint.h"

namespace sw {

SW_REGISTER(AnimatedTint, Behaviour) { t.field("color", &AnimatedTint::color); }

}  // namespace sw
