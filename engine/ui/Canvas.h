#pragma once
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class UIRect;

// The root of a screen-space UI. Layout is authored for referenceResolution; on the real screen
// one canvas unit becomes scaleFactor() pixels. matchWidthOrHeight picks what is kept: 0 scales by
// the width ratio, 1 by the height ratio, and values between blend the two (geometrically, so 0.5
// on a screen twice as wide and half as high keeps the scale at 1).
class Canvas : public Behaviour {
  SW_TYPE(Canvas)
 public:
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  // Canvases draw in this order, low first (ties: the one made first), and higher ones take
  // pointers first.
  int sortOrder = 0;

  float scaleFactor() const;
  static float scaleFactorFor(Vec2 screen, Vec2 reference, float match);
  // The UI elements below this canvas in draw order: parents before their children, earlier
  // siblings before later ones; inactive objects and everything below them are left out.
  void drawOrder(std::vector<UIRect*>& out) const;
  // Every active canvas of the world, in draw order.
  static void inDrawOrder(World& w, std::vector<Canvas*>& out);
};

}  // namespace sw
