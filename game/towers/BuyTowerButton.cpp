/*
 * Handles one kind's purchase from button state to finished tower. Each frame the button follows
 * Affordable; a press runs BuyTower, which checks money, then the square under the builder, then
 * the template and the square's components, and last whether the square is taken. Only after all
 * of these is the tower made, boosted, given its refund data and paid for. The currency asset and
 * the square's built flag are the shared state that a purchase changes.
 */
#include "game/towers/BuyTowerButton.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/reflect/FieldRanges.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/core/StringVariable.h"
#include "game/presentation/OnceWarnings.h"
#include "game/presentation/PlayerNumber.h"
#include "game/towers/ActiveEnviromentSquare.h"
#include "game/towers/SetAreaUnbuildable.h"
#include "game/towers/TowerHealth.h"
#include "game/towers/TowersDefault.h"

namespace sw {

namespace {
void play(const char* sound) {
  if (auto* s = SFXAudioManager::instance.get()) s->Play(sound);
}

// Looks at the root's components only and accepts derived types, so any tower kind based on
// TowersDefault passes.
bool templateHas(const ObjectTemplate& t, const TypeInfo& kind) {
  for (auto& c : t.root().components)
    if (c.type && c.type->isA(kind)) return true;
  return false;
}
}  // namespace

void BuyTowerButton::onStart() {
  FindBuilder();
  BuyButton = getComponent<Button>();
  // Greyed until the first onUpdate has compared price and money.
  if (BuyButton) BuyButton->setInteractable(false);
  if (ButtonText && myTowerCost) ButtonText->setText(playerNumber(world(), myTowerCost->Value) + " ");
}

void BuyTowerButton::FindBuilder() {
  ObjPurchasingTower =
      TagOfObjectPurchasingTower ? world().findWithTag(TagOfObjectPurchasingTower->Value) : nullptr;
}

// A missing currency or cost asset counts as not affordable, which lets BuyTower use both pointers
// unchecked after this test. Having exactly the price is enough.
bool BuyTowerButton::Affordable() const {
  return PlayerInGameCurrency && myTowerCost && PlayerInGameCurrency->RuntimeValue >= myTowerCost->Value;
}

void BuyTowerButton::onUpdate() {
  if (BuyButton) BuyButton->setInteractable(Affordable());
}

// Finds the template in the click binding itself, so the preview and the click agree on what is
// built. The component lookup serves calls made before onStart has set BuyButton; the first
// matching BuyTower call wins.
const ObjectTemplate* BuyTowerButton::BoundTemplate() const {
  const Button* b = BuyButton ? BuyButton : getComponent<Button>();
  if (!b) return nullptr;
  for (auto& c : b->onClick.calls)
    if (c.method && c.method->name == "BuyTower" && c.arg.kind == ArgKind::Template)
      return static_cast<const ObjectTemplate*>(c.arg.ptr);
  return nullptr;
}

GameObject* BuyTowerButton::SquareUnderBuilder() {
  // A tap can come before the first frame step, or after the builder was made again.
  if (!ObjPurchasingTower || !ObjPurchasingTower->activeInHierarchy()) FindBuilder();
  if (!ObjPurchasingTower) return nullptr;
  RaycastHit hit;
  // Casts straight down from the builder. The inverted mask makes the ray skip the notBuildable
  // layers; a collider on any other layer can be hit, and if it is not tagged "Ground" there is no
  // square.
  if (!world().system<Physics>().raycast(ObjPurchasingTower->transform().position(), Vec3{0, -1, 0}, hit,
                                         kBuildRayLength, ~notBuildable))
    return nullptr;
  GameObject& square = hit.collider->gameObject();
  return square.compareTag("Ground") ? &square : nullptr;
}

std::string BuyTowerButton::TemplateFault(const ObjectTemplate* tower) {
  if (!tower) return "no tower template to build";
  if (!templateHas(*tower, TowersDefault::staticType()))
    return "tower template " + tower->name() + " has no tower kind";
  if (!templateHas(*tower, TowerHealth::staticType()))
    return "tower template " + tower->name() + " has no TowerHealth";
  return {};
}

// Takes a square that may already be built on; BuyTower tests that separately, because it is a
// normal refusal and not a data fault worth a warning.
std::string BuyTowerButton::SquareFault(const GameObject& square) {
  if (!square.getComponent<SetAreaUnbuildable>())
    return "ground square " + square.name() + " has no SetAreaUnbuildable";
  if (!square.getComponent<ActiveEnviromentSquare>())
    return "ground square " + square.name() + " has no ActiveEnviromentSquare";
  return {};
}

void BuyTowerButton::Refuse() { play("TowerCannotBuild"); }

void BuyTowerButton::BuyTower(const ObjectTemplate* tower) {
  // Counted before any check, so even a refused press tells BuildPreview which kind was used last.
  ++presses_;
  // Too little money or no square ends the press silently; the refusals further down play a sound.
  if (!Affordable()) return;
  GameObject* square = SquareUnderBuilder();
  if (!square) return;
  // Must come before instantiate: the code below dereferences the square's and the tower's
  // components without null checks, and a fault found later would leave a half set up tower
  // behind.
  std::string why = TemplateFault(tower);
  if (why.empty()) why = SquareFault(*square);
  if (!why.empty()) {
    OnceWarnings::warn(world(), "BuyTowerButton on " + gameObject().name() + ": " + why + "; nothing built");
    Refuse();
    return;
  }
  auto* area = square->getComponent<SetAreaUnbuildable>();
  if (area->_hasAreaBeenBuiltOn) {
    Refuse();
    return;
  }
  Transform& at = square->transform();
  // The lift is added to the square's own height, so a square at y = 2 gets its tower at y = 3.05.
  GameObject& made = world().instantiate(*tower, at.position() + Vec3{0, kTowerLift, 0}, at.rotation());
  play("TowerSpawn");
  square->getComponent<ActiveEnviromentSquare>()->ApplyTo(*made.getComponent<TowersDefault>());
  // What the tower gives back when it falls is what was paid for it.
  auto* health = made.getComponent<TowerHealth>();
  // Passes the two assets on as pointers, not as copied numbers, so the tower refers to the same
  // price and purse as this button.
  health->myTowerCost = myTowerCost;
  health->inGameCurrency = PlayerInGameCurrency;
  // Closes the square to further buys from any button, since each one tests this flag on the
  // square.
  area->_hasAreaBeenBuiltOn = true;
  // Paid last, so no refusal above costs anything: 120 in hand at a price of 50 leaves 70. The
  // event follows the subtraction so that its listeners read the new amount.
  PlayerInGameCurrency->RuntimeValue = PlayerInGameCurrency->RuntimeValue - myTowerCost->Value;
  if (UpdateCurrency) UpdateCurrency->Raise();
}

SW_REGISTER(BuyTowerButton, Behaviour) {
  t.field("PlayerInGameCurrency", &BuyTowerButton::PlayerInGameCurrency).range(0, ranges::kAmount).required();
  t.field("ButtonText", &BuyTowerButton::ButtonText);
  t.field("TagOfObjectPurchasingTower", &BuyTowerButton::TagOfObjectPurchasingTower).required();
  t.field("UpdateCurrency", &BuyTowerButton::UpdateCurrency);
  t.field("notBuildable", &BuyTowerButton::notBuildable);
  t.field("myTowerCost", &BuyTowerButton::myTowerCost).range(0, ranges::kAmount).required();
  t.method("BuyTower", &BuyTowerButton::BuyTower);
}

}  // namespace sw
