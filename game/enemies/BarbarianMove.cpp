/*
 * Moves purely by EnemyMove's own step, adding no behaviour to it.
 */
#include "game/enemies/BarbarianMove.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

void BarbarianMove::Move() { EnemyMove::Move(); }

SW_REGISTER(BarbarianMove, EnemyMove) {}

}  // namespace sw
