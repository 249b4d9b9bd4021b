#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/LayerMask.h"

namespace sw {

class Button;
class FloatVariable;
class GameEvent;
class ObjectTemplate;
class StringVariable;
class TextLabel;

// A buy button of one tower kind: builds the kind on the free ground square under the builder,
// with the square's bonuses, for the kind's cost in souls.
class BuyTowerButton : public Behaviour {
  SW_TYPE(BuyTowerButton)
 public:
  static constexpr float kBuildRayLength = 100;
  static constexpr float kTowerLift = 1.05f;

  FloatVariable* PlayerInGameCurrency = nullptr;  // RuntimeValue: the souls in hand
  TextLabel* ButtonText = nullptr;
  StringVariable* TagOfObjectPurchasingTower = nullptr;
  GameObject* ObjPurchasingTower = nullptr;
  GameEvent* UpdateCurrency = nullptr;
  LayerMask notBuildable;                // layers the build ray passes through
  FloatVariable* myTowerCost = nullptr;  // Value: the price, and what the tower gives back
  Button* BuyButton = nullptr;

  // Never builds on credit, whatever the button's state: a press the frame's first buy already
  // paid for, or a call from code, is refused like the greyed button.
  void BuyTower(const ObjectTemplate* tower);

  bool Affordable() const;
  // How many times BuyTower was called, whatever came of it: which kind the player used last.
  int Presses() const { return presses_; }
  // The template the button's click builds, or null.
  const ObjectTemplate* BoundTemplate() const;
  // The ground square under the builder, as the build ray finds it, or null.
  GameObject* SquareUnderBuilder();
  // Why a buy of the template, or a buy on the square, would be refused before anything is made;
  // empty when it would not.
  static std::string TemplateFault(const ObjectTemplate* tower);
  static std::string SquareFault(const GameObject& square);

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void FindBuilder();
  void Refuse();
  int presses_ = 0;
};

}  // namespace sw
