#pragma once
#include "game/enemies/EnemyMove.h"

namespace sw {

// The plain walker: heads for its current target every frame and nothing more.
class BarbarianMove : public EnemyMove {
  SW_TYPE(BarbarianMove)
 protected:
  void Move() override;
};

}  // namespace sw
