/*
 * Wires the button on its own object so that a click sets the time scale back to 1 and deactivates
 * the panel. Creation looks both up and enabling attaches the handlers, so an object without a
 * button gets no handlers at all.
 */
#include "game/upgrades/PowerUpButton.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace sw {

void PowerUpButton::onCreate() {
  UpgradePanel = world().findWithTag("UpgradePanel");
  button = getComponent<Button>();
  if (!button) Log::error("PowerUpButton on " + gameObject().name() + ": no button on its object");
  if (!UpgradePanel) Log::error("PowerUpButton on " + gameObject().name() + ": no active \"UpgradePanel\"");
}

void PowerUpButton::onEnable() {
  if (!button) return;
  // The designer's click actions on the template stay; only those added at run time go.
  button->removeAllListeners();
  // The listeners were cleared just before, so enabling the object again leaves one set of four
  // instead of stacking a second.
  button->addListener([this] { ResumeGame(); });
  button->addListener([this] { SetUpgradePanelFalse(); });
  button->addListener([this] { ApplyPowerUp(); });
  button->addListener([this] { RemoveButtonFromList(); });
}

void PowerUpButton::ResumeGame() { world().setTimeScale(1); }

void PowerUpButton::SetUpgradePanelFalse() {
  // A panel that was not found, or has been destroyed since, makes this do nothing.
  if (GameObject* panel = UpgradePanel.get()) panel->setActive(false);
}

SW_REGISTER(PowerUpButton, Behaviour) {
  t.method("ResumeGame", &PowerUpButton::ResumeGame);
  t.method("SetUpgradePanelFalse", &PowerUpButton::SetUpgradePanelFalse);
  t.method("ApplyPowerUp", &PowerUpButton::ApplyPowerUp);
  t.method("RemoveButtonFromList", &PowerUpButton::RemoveButtonFromList);
}

}  // namespace sw
