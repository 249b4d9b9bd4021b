#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class StringVariable;
class FloatVariable;
class GameEvent;

// A soul collectable: the hero's touch adds its souls to those in hand and puts it away.
class PickUpCurrency : public Behaviour {
  SW_TYPE(PickUpCurrency)
 public:
  StringVariable* TagOfObjectsAbleToPickMeUp = nullptr;
  FloatVariable* PlayerInGameCurrency = nullptr;
  FloatVariable* CurrencyPickUpValue = nullptr;
  GameEvent* UpdateCurrencyTextEvent = nullptr;

 protected:
  void onTriggerEnter(Collider& other) override;
};

}  // namespace sw
