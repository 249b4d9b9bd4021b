/*
 * Decides which buy buttons are visible each time the panel is enabled. Loadout values are first
 * copied into the availability flags, and the flags then switch the buttons, so a loadout change
 * made while the panel is open shows only at the next enabling.
 */
#include "game/towers/TowerButtonsController.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "game/core/BoolVariable.h"

namespace sw {

void TowerButtonsController::onEnable() {
  // Holds the address of each flag, so that the loop writes the member itself and not a copy.
  const std::pair<bool*, BoolVariable*> follow[] = {{&isDmgTowerAvaible, damageTowerEquipped},
                                                    {&isSlowTowerAvaible, slowTowerEquipped},
                                                    {&isPlagueTowerAvaible, plagueTowerEquipped},
                                                    {&isVamparicTowerAvaible, vamparicTowerEquipped},
                                                    {&isRangeTowerAvaible, rangeTowerEquipped}};
  // A kind without a loadout asset keeps the flag it already has, such as the one from level data.
  for (auto [flag, equipped] : follow)
    if (equipped) *flag = equipped->Value;
  // Has to come after the loop, which may have cleared the flag from plagueTowerEquipped.
  isPlagueTowerAvaible = true;
  // Must keep the order of Buttons(), because the two are matched by index: shown[3] belongs to
  // vamparicTowerButton. A kind added to one needs its place in the other.
  const bool shown[] = {isDmgTowerAvaible, isSlowTowerAvaible, isPlagueTowerAvaible, isVamparicTowerAvaible,
                        isRangeTowerAvaible};
  auto buttons = Buttons();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]) buttons[i]->setActive(shown[i]);
}

SW_REGISTER(TowerButtonsController, Behaviour) {
  t.field("damageTowerButton", &TowerButtonsController::damageTowerButton);
  t.field("slowTowerButton", &TowerButtonsController::slowTowerButton);
  t.field("plagueTowerButton", &TowerButtonsController::plagueTowerButton);
  t.field("vamparicTowerButton", &TowerButtonsController::vamparicTowerButton);
  t.field("rangeTowerButton", &TowerButtonsController::rangeTowerButton);
  t.field("isDmgTowerAvaible", &TowerButtonsController::isDmgTowerAvaible);
  t.field("isSlowTowerAvaible", &TowerButtonsController::isSlowTowerAvaible);
  t.field("isPlagueTowerAvaible", &TowerButtonsController::isPlagueTowerAvaible);
  t.field("isVamparicTowerAvaible", &TowerButtonsController::isVamparicTowerAvaible);
  t.field("isRangeTowerAvaible", &TowerButtonsController::isRangeTowerAvaible);
  t.field("damageTowerEquipped", &TowerButtonsController::damageTowerEquipped);
  t.field("slowTowerEquipped", &TowerButtonsController::slowTowerEquipped);
  t.field("plagueTowerEquipped", &TowerButtonsController::plagueTowerEquipped);
  t.field("vamparicTowerEquipped", &TowerButtonsController::vamparicTowerEquipped);
  t.field("rangeTowerEquipped", &TowerButtonsController::rangeTowerEquipped);
}

}  // namespace sw
