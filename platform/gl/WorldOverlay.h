#pragma once
#include "engine/math/Vec3.h"

namespace sw {

class World;
class Camera;
class FontAtlas;
class QuadBuffer;

// Camera-facing geometry in world space. `effects` takes what sits in the scene and hides behind
// it (line drawers, trails, particles); `labels` takes what must stay readable over it (world
// text such as damage numbers, and UI placed on scene objects without a canvas, such as health
// bars), drawn last without depth testing.
class WorldOverlay {
 public:
  struct Basis {
    Vec3 eye, right, up;
  };
  static Basis basisOf(const Camera& cam);

  static void buildEffects(World& w, const Basis& view, QuadBuffer& effects);
  static void buildLabels(World& w, const Basis& view, const FontAtlas& font, QuadBuffer& labels);

  // World UI: the size in world units of one canvas unit for an element rooted on `root`'s
  // object. A root's sizeDelta, anchoredPosition and font sizes are in world units times the
  // object's scale, so a bar 1.2 x 0.15 units reads [1.2, 0.15], or [120, 15] at scale 0.01.
  static void worldUiScale(const class UIRect& root, float& sx, float& sy);
};

}  // namespace sw
