#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

// Carried by some enemy templates; it has no fields and does nothing.
class EnemyCheckForTower : public Behaviour {
  SW_TYPE(EnemyCheckForTower)
};

}  // namespace sw
