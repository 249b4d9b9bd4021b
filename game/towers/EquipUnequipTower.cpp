/*
 * Moves one tower kind between the selection list and three slots by showing and hiding pictures.
 * Three things must change together: the slot's slotEquiped flag, the picture in that slot and the
 * recorded myTowerActiveState. EquipTower sets them, UnEquip reverts them for the slot chosen
 * through Select, and onStart replays a recorded equip when the screen loads.
 */
#include "game/towers/EquipUnequipTower.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "game/core/BoolVariable.h"
#include "game/towers/TowerSlots.h"

namespace sw {

namespace {
void show(GameObject* g, bool on) {
  if (g) g->setActive(on);
}
}  // namespace

// Slots count from 1, and any number other than 1 or 2 means the third, so callers must rule out 0
// first.
TowerSlots* EquipUnequipTower::slot(int i) const {
  return i == 1 ? towerSlots1 : i == 2 ? towerSlots2 : towerSlots3;
}

GameObject* EquipUnequipTower::picture(int i) const {
  return i == 1 ? myTowerInSlot1 : i == 2 ? myTowerInSlot2 : myTowerInSlot3;
}

void EquipUnequipTower::onStart() {
  if (!myTowerActiveState || !myTowerActiveState->Value) return;
  EquipTower();
  // No slot was left for it: it is not equipped, whatever was recorded.
  bool placed = false;
  // EquipTower returns nothing, so success is read from the pictures. They must start hidden, or
  // one left on would count as placed.
  for (int i = 1; i <= 3; ++i) placed = placed || (picture(i) && picture(i)->activeSelf());
  if (!placed) myTowerActiveState->Value = false;
}

// Sets all three flags at once, so picking a slot always drops the earlier pick.
void EquipUnequipTower::Select(int s) {
  slot1Selected = s == 1;
  slot2Selected = s == 2;
  slot3Selected = s == 3;
}

void EquipUnequipTower::EquipTower() {
  int free = 0;
  // Counting down lets the lowest free slot overwrite the higher ones: with slot 1 taken, free
  // becomes 3, then 2. Unset slots are skipped.
  for (int i = 3; i >= 1; --i)
    if (slot(i) && !slot(i)->slotEquiped) free = i;
  // With no free slot nothing changes, not even the recorded state; onStart corrects that itself.
  if (free == 0) return;
  show(myTowerInSelection, false);
  show(picture(free), true);
  slot(free)->slotEquiped = true;
  if (myTowerActiveState) myTowerActiveState->Value = true;
  show(myResourceMenu, false);
  show(equipButton, false);
}

void EquipUnequipTower::UnEquip() {
  int s = slot1Selected ? 1 : slot2Selected ? 2 : slot3Selected ? 3 : 0;
  // The selection flag stays set after an unequip, so a second call reaches this test, finds the
  // picture hidden and changes nothing.
  if (s == 0 || !slot(s) || !picture(s) || !picture(s)->activeSelf()) return;
  if (myTowerActiveState) myTowerActiveState->Value = false;
  show(myTowerInSelection, true);
  slot(s)->slotEquiped = false;
  show(picture(s), false);
  show(myResourceMenu, false);
  show(unEquipButton, false);
}

SW_REGISTER(EquipUnequipTower, Behaviour) {
  t.field("myTowerInSelection", &EquipUnequipTower::myTowerInSelection);
  t.field("myResourceMenu", &EquipUnequipTower::myResourceMenu);
  t.field("equipButton", &EquipUnequipTower::equipButton);
  t.field("unEquipButton", &EquipUnequipTower::unEquipButton);
  t.field("myTowerActiveState", &EquipUnequipTower::myTowerActiveState).required();
  t.field("myTowerInSlot1", &EquipUnequipTower::myTowerInSlot1).required();
  t.field("myTowerInSlot2", &EquipUnequipTower::myTowerInSlot2).required();
  t.field("myTowerInSlot3", &EquipUnequipTower::myTowerInSlot3).required();
  t.field("towerSlots1", &EquipUnequipTower::towerSlots1).required();
  t.field("towerSlots2", &EquipUnequipTower::towerSlots2).required();
  t.field("towerSlots3", &EquipUnequipTower::towerSlots3).required();
  t.method("Slot1SelectedTrue", &EquipUnequipTower::Slot1SelectedTrue);
  t.method("Slot2SelectedTrue", &EquipUnequipTower::Slot2SelectedTrue);
  t.method("Slot3SelectedTrue", &EquipUnequipTower::Slot3SelectedTrue);
  t.method("EquipTower", &EquipUnequipTower::EquipTower);
  t.method("UnEquip", &EquipUnequipTower::UnEquip);
}

}  // namespace sw
