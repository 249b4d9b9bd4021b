/*
 * Registers three float multipliers by name, each with a declared range of 0 to 100, and adds no
 * behaviour.
 */
#include "game/upgrades/Powerup.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(Powerup, Behaviour) {
  t.field("dmgPowerupValueMultiplier", &Powerup::dmgPowerupValueMultiplier).range(0, 100);
  t.field("speedPowerupValueMultiplier", &Powerup::speedPowerupValueMultiplier).range(0, 100);
  t.field("rangePowerupValueMultiplier", &Powerup::rangePowerupValueMultiplier).range(0, 100);
}

}  // namespace sw
