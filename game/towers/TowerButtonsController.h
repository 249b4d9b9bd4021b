#pragma once
#include <array>

#include "engine/scene/Behaviour.h"

namespace sw {

class BoolVariable;

// The level's panel of buy buttons: shows the button of each kind that is available. A kind whose
// loadout state is given follows it, so the equipped kinds decide; the plague tower's button is
// always shown.
class TowerButtonsController : public Behaviour {
  SW_TYPE(TowerButtonsController)
 public:
  GameObject* damageTowerButton = nullptr;
  GameObject* slowTowerButton = nullptr;
  GameObject* plagueTowerButton = nullptr;
  GameObject* vamparicTowerButton = nullptr;  // the necrotic tower's
  GameObject* rangeTowerButton = nullptr;
  bool isDmgTowerAvaible = false;
  bool isSlowTowerAvaible = false;
  bool isPlagueTowerAvaible = false;
  bool isVamparicTowerAvaible = false;
  bool isRangeTowerAvaible = false;
  // The loadout's record of each kind, when the panel follows the loadout.
  BoolVariable* damageTowerEquipped = nullptr;
  BoolVariable* slowTowerEquipped = nullptr;
  BoolVariable* plagueTowerEquipped = nullptr;
  BoolVariable* vamparicTowerEquipped = nullptr;
  BoolVariable* rangeTowerEquipped = nullptr;

  // The five buttons in panel order, shown or not.
  std::array<GameObject*, 5> Buttons() const {
    return {damageTowerButton, slowTowerButton, plagueTowerButton, vamparicTowerButton, rangeTowerButton};
  }

 protected:
  void onEnable() override;
};

}  // namespace sw
