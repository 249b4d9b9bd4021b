#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace sw {

class Button;

// On every upgrade button: any click resumes the game and closes the upgrade panel. The
// upgrade's own effect is the template's designer click action, which runs first.
class PowerUpButton : public Behaviour {
  SW_TYPE(PowerUpButton)
 public:
  Button* button = nullptr;         // on the same object, found on creation
  Ref<GameObject> UpgradePanel;     // the active object tagged "UpgradePanel", found on creation

  void ResumeGame();
  void SetUpgradePanelFalse();
  virtual void ApplyPowerUp() {}
  void RemoveButtonFromList() {}

 protected:
  void onCreate() override;
  void onEnable() override;
};

}  // namespace sw
