#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class StringVariable;
class FloatVariable;
class GameEvent;

// An experience collectable: the hero's touch adds its worth and puts it away.
class PickUpExp : public Behaviour {
  SW_TYPE(PickUpExp)
 public:
  StringVariable* TagOfObjectsAbleToPickMeUp = nullptr;
  FloatVariable* PlayerInGameExp = nullptr;
  FloatVariable* ExpWorth = nullptr;
  GameEvent* UpdateExpBar = nullptr;

 protected:
  void onTriggerEnter(Collider& other) override;
};

}  // namespace sw
