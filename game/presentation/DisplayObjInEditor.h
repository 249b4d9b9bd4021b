#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

// Marks an object for the designer's eyes only; it does nothing in the running game.
class DisplayObjInEditor : public Behaviour {
  SW_TYPE(DisplayObjInEditor)
};

}  // namespace sw
