#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class TextLabel;

// Marks the settings button of the graphics quality level in use: its image takes the selected
// colour, the others the normal one, and the label (if any) names the level. Follows the level
// whoever changes it, the stored choice at start included.
class QualityButtons : public Behaviour {
  SW_TYPE(QualityButtons)
 public:
  // One per quality level, cheapest first; each has an Image.
  std::vector<GameObject*> buttons;
  Color normalColor{0.227f, 0.275f, 0.376f, 0.878f};
  Color selectedColor{0.78f, 0.6f, 0.23f, 1};
  TextLabel* label = nullptr;
  std::string labelPrefix;

  int shownLevel() const { return shown_; }

 protected:
  void onStart() override { refresh(); }
  void onUpdate() override { refresh(); }

 private:
  void refresh();

  int shown_ = -1;
};

}  // namespace sw
