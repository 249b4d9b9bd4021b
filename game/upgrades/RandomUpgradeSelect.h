#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace sw {

class Button;
class ObjectTemplate;

// On the upgrade panel: each time the panel opens, draws three of the upgrades still on offer and
// places copies of their buttons at the three markers. The one clicked leaves the list.
class RandomUpgradeSelect : public Behaviour {
  SW_TYPE(RandomUpgradeSelect)
 public:
  std::vector<GameObject*> buttonsPos;  // the first, second and third place
  std::vector<const ObjectTemplate*> PowerUpButtons;  // still on offer in this level
  GameObject* Parent = nullptr;                       // the placed copies become its children
  Ref<Button> button1, button2, button3;
  int randomNum1 = 0, randomNum2 = 0, randomNum3 = 0;

  void RemoveButton1FromList(int index) { removeAt(index); }
  void RemoveButton2FromList(int index) { removeAt(index); }
  void RemoveButton3FromList(int index) { removeAt(index); }

 protected:
  void onEnable() override;

 private:
  // Draws the index of one place; used holds the places drawn before it in this opening.
  int draw(const std::vector<int>& used);
  Button* place(int index, size_t marker);
  void removeAt(int index);
};

}  // namespace sw
