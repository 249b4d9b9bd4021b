/*
 * Registers the slot's single flag, so that scene data can set it.
 */
#include "game/towers/TowerSlots.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(TowerSlots, Behaviour) { t.field("slotEquiped", &TowerSlots::slotEquiped); }

}  // namespace sw
