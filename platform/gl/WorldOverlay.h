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
// bars), drawn last without depth testing. UI outside a canvas is measured in world units: a root
// element's size is its sizeDelta (or, without a UIRect, one unit) times its object's scale, and
// its children's sizeDelta and anchoredPosition are in the same scaled units.
class WorldOverlay {
 public:
  struct Basis {
    Vec3 eye, right, up, forward;
    // The smallest world height a text may have at distance 1 in front of the eye (perspective),
    // so that damage numbers stay readable on a small screen however far away they are.
    float minTextPerDistance = 0;
  };
  static Basis basisOf(const Camera& cam, int screenHeight);

  // Lines always (they show the player where things are); trails and particles when decorative.
  static void buildEffects(World& w, const Basis& view, QuadBuffer& effects, bool decorative = true);
  static void buildLabels(World& w, const Basis& view, const FontAtlas& font, QuadBuffer& labels);
};

}  // namespace sw
