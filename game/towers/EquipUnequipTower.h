#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class BoolVariable;
class TowerSlots;

// One tower kind on the loadout screen: equips it into the lowest free of the three slots and
// takes it out of the slot the player picked.
class EquipUnequipTower : public Behaviour {
  SW_TYPE(EquipUnequipTower)
 public:
  GameObject* myTowerInSelection = nullptr;
  GameObject* myResourceMenu = nullptr;
  GameObject* equipButton = nullptr;
  GameObject* unEquipButton = nullptr;
  BoolVariable* myTowerActiveState = nullptr;
  GameObject* myTowerInSlot1 = nullptr;
  GameObject* myTowerInSlot2 = nullptr;
  GameObject* myTowerInSlot3 = nullptr;
  TowerSlots* towerSlots1 = nullptr;
  TowerSlots* towerSlots2 = nullptr;
  TowerSlots* towerSlots3 = nullptr;
  bool slot1Selected = false;
  bool slot2Selected = false;
  bool slot3Selected = false;

  void Slot1SelectedTrue() { Select(1); }
  void Slot2SelectedTrue() { Select(2); }
  void Slot3SelectedTrue() { Select(3); }
  void EquipTower();
  // Only from a slot that shows this kind: freeing another kind's slot would leave that kind
  // recorded as equipped with its picture still in a free slot.
  void UnEquip();

 protected:
  // A kind the loadout records as equipped takes its slot when the screen loads, so the screen
  // shows what the panel's buttons follow.
  void onStart() override;

 private:
  void Select(int slot);
  TowerSlots* slot(int i) const;
  GameObject* picture(int i) const;
};

}  // namespace sw
