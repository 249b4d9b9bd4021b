/*
 * Equips and unequips four kinds of tower over three shared slots and checks that slots, pictures,
 * list entries and saved states stay in agreement. The scene is put together from one JSON block
 * per kind, and the slots are TowerSlots objects to which all the kinds refer. Equipping picks a
 * slot by itself, whereas UnEquip works on the slot chosen beforehand with one of the
 * SlotNSelectedTrue calls. The BoolVariable of a kind is the record that outlasts the single call:
 * it is read when the level starts and again by the button panel.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/core/BoolVariable.h"
#include "game/towers/EquipUnequipTower.h"
#include "game/towers/TowerSlots.h"

using namespace sw;
using namespace sw::test;

namespace {

// Three slots and the kinds A, B, C, D, each with its entry, detail panel, buttons and a picture
// in each slot; and a panel whose damage and slow buttons follow A's and B's loadout state.
std::string kind(const std::string& k) {
  // The picture names carry the kind, as in AIn1, so a search by bare name finds the right one.
  // Each piece begins with a comma because it is appended after the UnEquip child.
  std::string pics;
  for (int i = 1; i <= 3; ++i)
    pics += R"(, {"name": ")" + k + "In" + std::to_string(i) + R"(", "active": false})";
  // Children are referred to by their path from the scene root, for example A/Entry or A/AIn1,
  // while the slots are root objects with plain names.
  return R"({"name": ")" + k + R"(", "components": [{"type": "EquipUnequipTower",
      "myTowerInSelection": ")" +
         k + R"(/Entry", "myResourceMenu": ")" + k + R"(/Menu",
      "equipButton": ")" +
         k + R"(/Equip", "unEquipButton": ")" + k + R"(/UnEquip",
      "myTowerActiveState": ")" +
         k + R"(On", "myTowerInSlot1": ")" + k + R"(/)" + k + R"(In1",
      "myTowerInSlot2": ")" +
         k + "/" + k + R"(In2", "myTowerInSlot3": ")" + k + "/" + k + R"(In3",
      "towerSlots1": "Slot1", "towerSlots2": "Slot2", "towerSlots3": "Slot3"}],
    "children": [{"name": "Entry"}, {"name": "Menu"}, {"name": "Equip"}, {"name": "UnEquip"})" +
         pics + "]}";
}

// Only D's record can start as true; the other three have no Value in their assets.
std::map<std::string, std::string> files(bool dEquipped) {
  return {
      {"assets/level.json", std::string(R"({"assets": [
        {"name": "AOn", "kind": "BoolVariable"}, {"name": "BOn", "kind": "BoolVariable"},
        {"name": "COn", "kind": "BoolVariable"}, {"name": "DOn", "kind": "BoolVariable", "Value": )") +
                                (dEquipped ? "true" : "false") + "}]}"},
      {"scenes/Level.json", R"({"objects": [
        {"name": "Slot1", "components": [{"type": "TowerSlots"}]},
        {"name": "Slot2", "components": [{"type": "TowerSlots"}]},
        {"name": "Slot3", "components": [{"type": "TowerSlots"}]},
        )" + kind("A") + "," + kind("B") +
                                "," + kind("C") + "," + kind("D") + R"(,
        {"name": "Panel", "active": false, "components": [{"type": "TowerButtonsController",
          "damageTowerButton": "Panel/Damage", "slowTowerButton": "Panel/Slow", "plagueTowerButton": "Panel/Plague",
          "damageTowerEquipped": "AOn", "slowTowerEquipped": "BOn", "isSlowTowerAvaible": true}],
         "children": [{"name": "Damage"}, {"name": "Slow"}, {"name": "Plague", "active": false}]}
      ]})"},
  };
}

struct Loadout : GameWorld {
  explicit Loadout(bool dEquipped = false) : GameWorld(files(dEquipped)) {
    if (!world->loadSceneNow("Level")) throw LoadError("level did not load");
    // One step has to run before the tests look, so that a kind recorded as equipped has taken its
    // slot.
    world->step(0.02f);
  }
  // Inside this struct the name hides the free function kind(), which builds the JSON and is not
  // needed here.
  EquipUnequipTower& kind(const char* k) { return *object(k).getComponent<EquipUnequipTower>(); }
  bool shown(const std::string& name) { return object(name).activeSelf(); }
  // Which slots are taken, as "110".
  std::string taken() {
    std::string s;
    for (const char* n : {"Slot1", "Slot2", "Slot3"})
      s += object(n).getComponent<TowerSlots>()->slotEquiped ? '1' : '0';
    return s;
  }
};

TEST(Loadout, EquippingFillsTheLowestFreeSlotAndUnequippingFreesThePickedOne) {
  Loadout l;
  l.kind("A").EquipTower();
  l.kind("B").EquipTower();
  EXPECT_EQ(l.taken(), "110");
  EXPECT_TRUE(l.shown("AIn1"));
  EXPECT_TRUE(l.shown("BIn2"));
  EXPECT_FALSE(l.shown("Entry"));  // A's entry left the selection list
  EXPECT_TRUE(l.asset<BoolVariable>("AOn").Value);

  // UnEquip needs to know the slot, so it is picked first. A sits in slot 1.
  l.kind("A").Slot1SelectedTrue();
  l.kind("A").UnEquip();
  EXPECT_EQ(l.taken(), "010");
  EXPECT_FALSE(l.shown("AIn1"));
  EXPECT_FALSE(l.asset<BoolVariable>("AOn").Value);
  // Each kind has a child called Entry, so A's is looked up below A.
  EXPECT_TRUE(l.object("A").transform().find("Entry")->gameObject().activeSelf());

  // Slots read 010 now. C goes into slot 1, the lowest free one, and not into slot 3 behind B,
  // which would read 011.
  l.kind("C").EquipTower();
  EXPECT_EQ(l.taken(), "110");
  EXPECT_TRUE(l.shown("CIn1"));
}

TEST(Loadout, FullSlotsOrNoPickedSlotChangeNothing) {
  Loadout l;
  for (const char* k : {"A", "B", "C"}) l.kind(k).EquipTower();
  // A, B and C hold all three slots, so D finds none. Its record stays false and its equip button
  // stays on show, ready for another try.
  l.kind("D").EquipTower();
  EXPECT_EQ(l.taken(), "111");
  EXPECT_FALSE(l.asset<BoolVariable>("DOn").Value);
  EXPECT_TRUE(l.object("D").transform().find("Equip")->gameObject().activeSelf());

  l.kind("A").UnEquip();  // no slot picked
  EXPECT_EQ(l.taken(), "111");
  // Slot 2 holds B, not A: taking A out of it would free B's slot under B's picture.
  l.kind("A").Slot2SelectedTrue();
  l.kind("A").UnEquip();
  EXPECT_EQ(l.taken(), "111");
  EXPECT_TRUE(l.asset<BoolVariable>("AOn").Value);
  EXPECT_TRUE(l.shown("BIn2"));
}

TEST(Loadout, AKindRecordedAsEquippedTakesItsSlotAndThePanelFollowsTheRecord) {
  // D's record is true from the start, so it takes slot 1 without a call to EquipTower.
  Loadout l(true);
  EXPECT_EQ(l.taken(), "100");
  EXPECT_TRUE(l.shown("DIn1"));
  l.kind("A").EquipTower();
  // The panel starts inactive and is switched on after A was equipped, so it reads A's new record.
  // No frame step is needed before its buttons are right.
  l.object("Panel").setActive(true);
  EXPECT_TRUE(l.shown("Damage"));  // A equipped
  EXPECT_FALSE(l.shown("Slow"));   // B not, whatever the designer flag said
  EXPECT_TRUE(l.shown("Plague"));  // always there
}

}  // namespace
