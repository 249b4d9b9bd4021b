/*
 * Works out a label's drift, fade and text placement on request from its fields and the time
 * given. Nothing advances per frame: onEnable stamps the start time, and driftOffset and fade
 * measure from it, so enabling the label again restarts both.
 */
#include "engine/ui/TextLabel.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(TextLabel, Behaviour) {
  t.field("text", &TextLabel::text);
  t.field("color", &TextLabel::color).range(0, 1);
  t.field("fontSize", &TextLabel::fontSize).range(0, ranges::kExtent);
  t.field("alignment", &TextLabel::alignment);
  t.field("worldSpace", &TextLabel::worldSpace);
  t.field("worldSize", &TextLabel::worldSize).range(0, ranges::kExtent);
  t.field("drift", &TextLabel::drift).range(-ranges::kSpeed, ranges::kSpeed);
  t.field("fadeAfter", &TextLabel::fadeAfter).range(0, ranges::kDuration);
  t.field("fadeTime", &TextLabel::fadeTime).range(0, ranges::kDuration);
  t.method("SetText", &TextLabel::setText);
}

void TextLabel::onEnable() { shownAt_ = world().time(); }

Vec3 TextLabel::driftOffset(double now) const {
  return drift * static_cast<float>(std::max(0.0, now - shownAt_));
}

float TextLabel::fade(double now) const {
  if (fadeAfter < 0) return 1;
  // With fadeAfter 1 and fadeTime 2, a label enabled 2 seconds ago is 1 second past and gets 0.5.
  double past = now - shownAt_ - fadeAfter;
  if (past <= 0) return 1;
  if (fadeTime <= 0 || past >= fadeTime) return 0;
  return static_cast<float>(1.0 - past / fadeTime);
}

Vec2 TextLabel::alignmentFactors() const {
  // Relies on the enum running row by row from the top, three to a row: Right is 5, so column 2,
  // row 1, giving (1, 0.5).
  int i = static_cast<int>(alignment);
  return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

}  // namespace sw
