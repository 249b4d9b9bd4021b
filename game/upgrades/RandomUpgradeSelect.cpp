#include "game/upgrades/RandomUpgradeSelect.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"

namespace sw {

namespace {
// A screen element sits where its layout says, not at its transform: the copy takes the marker's
// place in the layout, so markers and copies share one parent.
void takePlaceOf(GameObject& copy, const GameObject& marker) {
  UIRect* to = copy.getComponent<UIRect>();
  const UIRect* from = marker.getComponent<UIRect>();
  if (!to || !from) return;
  to->anchorMin = from->anchorMin;
  to->anchorMax = from->anchorMax;
  to->pivot = from->pivot;
  to->anchoredPosition = from->anchoredPosition;
}
}  // namespace

void RandomUpgradeSelect::onEnable() {
  if (PowerUpButtons.empty()) {
    // Nothing left to offer: the choice is over before it began. The level-up pauses before it
    // opens the panel, so this resume ends that pause.
    world().setTimeScale(1);
    gameObject().setActive(false);
    return;
  }
  std::vector<int> used;
  int RandomUpgradeSelect::*nums[3] = {&RandomUpgradeSelect::randomNum1, &RandomUpgradeSelect::randomNum2,
                                       &RandomUpgradeSelect::randomNum3};
  Ref<Button>* buttons[3] = {&button1, &button2, &button3};
  void (RandomUpgradeSelect::*removals[3])(int) = {&RandomUpgradeSelect::RemoveButton1FromList,
                                                   &RandomUpgradeSelect::RemoveButton2FromList,
                                                   &RandomUpgradeSelect::RemoveButton3FromList};
  auto alive = lifeTokenOf(*this);
  for (size_t i = 0; i < 3; ++i) {
    this->*nums[i] = draw(used);
    used.push_back(this->*nums[i]);
    Button* b = place(this->*nums[i], i);
    *buttons[i] = b;
    if (!b) continue;
    // The index is read when the button is clicked.
    b->addListener([this, alive, num = nums[i], removal = removals[i]] {
      if (!alive.expired()) (this->*removal)(this->*num);
    });
  }
}

int RandomUpgradeSelect::draw(const std::vector<int>& used) {
  auto size = [this] { return static_cast<int>(PowerUpButtons.size()); };
  int r = world().random().range(0, size());
  while (std::find(used.begin(), used.end(), r) != used.end()) {
    r = world().random().range(0, size());
    // With three or fewer on offer one retry is all: a repeat is kept.
    if (size() <= 3) break;
  }
  return r;
}

Button* RandomUpgradeSelect::place(int index, size_t marker) {
  const ObjectTemplate* t = PowerUpButtons[static_cast<size_t>(index)];
  if (marker >= buttonsPos.size() || !buttonsPos[marker] || !t) {
    Log::error("RandomUpgradeSelect on " + gameObject().name() + ": no marker " + std::to_string(marker) +
               " or no upgrade " + std::to_string(index) + " to place");
    return nullptr;
  }
  GameObject& at = *buttonsPos[marker];
  GameObject& copy = world().instantiate(*t, at.transform().position(), at.transform().rotation(),
                                         Parent ? &Parent->transform() : nullptr);
  takePlaceOf(copy, at);
  Button* b = copy.getComponent<Button>();
  if (!b) Log::error("RandomUpgradeSelect: upgrade " + copy.name() + " has no button");
  else if (!copy.activeInHierarchy())
    Log::error("RandomUpgradeSelect: upgrade " + copy.name() + " is not shown; the Parent must be open with the panel");
  return b;
}

void RandomUpgradeSelect::removeAt(int index) {
  if (index < 0 || index >= static_cast<int>(PowerUpButtons.size())) {
    Log::error("RandomUpgradeSelect on " + gameObject().name() + ": no upgrade " + std::to_string(index) + " to remove");
    return;
  }
  PowerUpButtons.erase(PowerUpButtons.begin() + index);
}

SW_REGISTER(RandomUpgradeSelect, Behaviour) {
  t.field("buttonsPos", &RandomUpgradeSelect::buttonsPos).nonEmpty();
  t.field("PowerUpButtons", &RandomUpgradeSelect::PowerUpButtons).nonEmpty();
  t.field("Parent", &RandomUpgradeSelect::Parent).required();
  t.method("RemoveButton1FromList", &RandomUpgradeSelect::RemoveButton1FromList);
  t.method("RemoveButton2FromList", &RandomUpgradeSelect::RemoveButton2FromList);
  t.method("RemoveButton3FromList", &RandomUpgradeSelect::RemoveButton3FromList);
}

}  // namespace sw
