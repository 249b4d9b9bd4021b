/*
 * Repaints the quality buttons and the label when the app's quality level differs from the one
 * last shown.
 */
#include "game/meta/QualityButtons.h"

#include "engine/app/App.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace sw {

void QualityButtons::refresh() {
  const App& app = world().system<App>();
  int level = app.qualityLevel();
  // Called every frame, so an unchanged level must cost little. shown_ starts at -1, which makes
  // the first call paint for any level from 0 up.
  if (level == shown_) return;
  shown_ = level;
  for (size_t i = 0; i < buttons.size(); ++i) {
    Image* image = buttons[i] ? buttons[i]->getComponent<Image>() : nullptr;
    // A level beyond the last button leaves them all in the normal colour.
    if (image) image->color = static_cast<int>(i) == level ? selectedColor : normalColor;
  }
  if (label) label->setText(labelPrefix + app.qualityLevelName());
}

SW_REGISTER(QualityButtons, Behaviour) {
  t.field("buttons", &QualityButtons::buttons);
  t.field("normalColor", &QualityButtons::normalColor).range(0, 1);
  t.field("selectedColor", &QualityButtons::selectedColor).range(0, 1);
  t.field("label", &QualityButtons::label);
  t.field("labelPrefix", &QualityButtons::labelPrefix);
}

}  // namespace sw
