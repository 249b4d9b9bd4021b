#pragma once
#include <array>

#include "engine/scene/Behaviour.h"

namespace sw {

class BuyTowerButton;
class LineDrawer;
class ObjectTemplate;
class TowerButtonsController;

// Shows the player where a tower would go: the square under the builder is highlighted while a
// buy is possible there, and the chosen kind's radius, with the square's range bonus, is drawn as
// a ring on the ground while the square is free. The chosen kind is the buy button held down, else
// the one used last (by touch or key), else the panel's first shown button.
class BuildPreview : public Behaviour {
  SW_TYPE(BuildPreview)
 public:
  TowerButtonsController* panel = nullptr;
  GameObject* highlight = nullptr;
  LineDrawer* ring = nullptr;
  int ringSegments = 48;
  float lift = 0.05f;  // above the square, so that the ground does not hide them

  BuyTowerButton* Chosen() const { return chosen_; }

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void Choose();
  void DrawRing(Vec3 centre, float radius);
  static float TemplateRadius(const ObjectTemplate& t);

  BuyTowerButton* chosen_ = nullptr;
  std::array<int, 5> presses_{};              // each panel button's presses as last seen
  const ObjectTemplate* radiusOf_ = nullptr;  // the template whose radius templateRadius_ is
  float templateRadius_ = 0;
  Vec3 ringCentre_;
  float ringRadius_ = -1;
};

}  // namespace sw
