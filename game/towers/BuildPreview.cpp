/*
 * Works out each frame which tower kind the player means and which square lies under the builder,
 * then places the highlight and the range ring there. Choose picks the button, and that button
 * supplies both the square and the template. The template's radius and the ring's last shape are
 * remembered, so unchanged frames neither search the template nor rebuild the line.
 */
#include "game/towers/BuildPreview.h"

#include <cmath>
#include <numbers>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/LineDrawer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/ui/Button.h"
#include "game/towers/ActiveEnviromentSquare.h"
#include "game/towers/BuyTowerButton.h"
#include "game/towers/SetAreaUnbuildable.h"
#include "game/towers/TowerButtonsController.h"
#include "game/towers/TowersDefault.h"

namespace sw {

void BuildPreview::onStart() {
  if (highlight) highlight->setActive(false);
  if (ring) ring->setEnabled(false);
}

// Notices use by comparing each shown button's press count with the one last seen, which also
// catches presses that never show as a held button. When several buttons qualify in one frame, the
// later one in the panel wins.
void BuildPreview::Choose() {
  if (!panel) return;
  BuyTowerButton* first = nullptr;
  auto buttons = panel->Buttons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    GameObject* g = buttons[i];
    auto* b = g && g->activeInHierarchy() ? g->getComponent<BuyTowerButton>() : nullptr;
    if (!b) continue;
    if (!first) first = b;
    if (b->Presses() != presses_[i]) chosen_ = b;
    presses_[i] = b->Presses();
    if (b->BuyButton && b->BuyButton->pressed()) chosen_ = b;
  }
  // Covers both no choice yet and a chosen button that has since been hidden. With no shown button
  // the choice becomes null, and onUpdate then hides highlight and ring.
  if (!chosen_ || !chosen_->gameObject().activeInHierarchy()) chosen_ = first;
}

// Reads the radius without building a tower: the template's TowerRadius entry is applied to a
// local float instead of a component. The result is 0 when the tower component lists no such field
// or the template has no tower component.
float BuildPreview::TemplateRadius(const ObjectTemplate& t) {
  for (auto& c : t.root().components) {
    if (!c.type || !c.type->isA(TowersDefault::staticType())) continue;
    float radius = 0;
    InstanceContext none;
    for (auto& [field, apply] : c.fields)
      if (field->name == "TowerRadius") apply(&radius, none);
    return radius;
  }
  return 0;
}

// Exact comparison is enough here, since an unmoved square gives the same numbers each frame. The
// starting ringRadius_ of -1 matches no real radius, so the first ring is drawn even at the
// origin.
void BuildPreview::DrawRing(Vec3 centre, float radius) {
  if (centre == ringCentre_ && radius == ringRadius_) return;
  ringCentre_ = centre;
  ringRadius_ = radius;
  ring->worldSpace = true;
  ring->loop = true;
  ring->setPositionCount(ringSegments);
  for (int i = 0; i < ringSegments; ++i) {
    // With 48 segments the points stand 7.5 degrees apart, and i = 12 lands on +z. The loop flag
    // joins the last point to the first, so no closing point is added.
    float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(ringSegments);
    ring->setPosition(i, centre + Vec3{std::cos(a) * radius, 0, std::sin(a) * radius});
  }
}

void BuildPreview::onUpdate() {
  Choose();
  GameObject* square = chosen_ ? chosen_->SquareUnderBuilder() : nullptr;
  auto* area = square ? square->getComponent<SetAreaUnbuildable>() : nullptr;
  bool free = area && !area->_hasAreaBeenBuiltOn;
  bool canBuy = false;
  // Asks every shown button, not just the chosen one, so the highlight can be on while the chosen
  // kind costs too much.
  if (free && panel)
    for (GameObject* g : panel->Buttons())
      if (auto* b = g && g->activeInHierarchy() ? g->getComponent<BuyTowerButton>() : nullptr)
        canBuy = canBuy || b->Affordable();
  Vec3 at = square ? square->transform().position() + Vec3{0, lift, 0} : Vec3{};
  if (highlight) {
    highlight->setActive(canBuy);
    if (canBuy) highlight->transform().setPosition(at);
  }
  if (!ring) return;
  // A free square was found through chosen_, so neither chosen_ nor square can be null from here
  // on when t is set.
  const ObjectTemplate* t = free ? chosen_->BoundTemplate() : nullptr;
  ring->setEnabled(t != nullptr);
  if (!t) return;
  if (t != radiusOf_) {
    radiusOf_ = t;
    templateRadius_ = TemplateRadius(*t);
  }
  float radius = templateRadius_;
  if (auto* env = square->getComponent<ActiveEnviromentSquare>()) radius = env->BoostedRadius(radius);
  DrawRing(at, radius);
}

SW_REGISTER(BuildPreview, Behaviour) {
  t.field("panel", &BuildPreview::panel).required();
  t.field("highlight", &BuildPreview::highlight);
  t.field("ring", &BuildPreview::ring);
  t.field("ringSegments", &BuildPreview::ringSegments).range(8, 256);
  t.field("lift", &BuildPreview::lift).range(0, 1);
}

}  // namespace sw
