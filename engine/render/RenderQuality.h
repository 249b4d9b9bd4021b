#pragma once

namespace sw {

// What a graphics quality level asks of the renderer, the same on every front-end. The cheapest
// level draws the scene at a lower resolution and leaves out particles and trails; the costliest
// draws it at full resolution with smoothed edges. The screen UI and world text always draw at
// full resolution, so they stay sharp. The scene is also held to the level's pixel budget of
// RenderResolution, which the browser applies to the whole page and a desktop window to the scene.
struct RenderQuality {
  // The scene's share of the screen's pixels, across and up.
  double sceneScale = 1;
  // Multisample anti-aliasing of the scene, 0 for none.
  int samples = 0;
  // Particles and trails. Lines always draw: they show the player where things are.
  bool effects = true;
  // The most pixels the scene may have.
  double maxScenePixels = 0;

  // `level` counts from 0, the cheapest, to levelCount - 1; levels between the ends are spread
  // evenly, so a list of any length keeps its ends.
  static RenderQuality forLevel(int level, int levelCount);
  // The scene's size for a screen of `screenW` x `screenH` pixels: never above the screen, never
  // below one pixel a side.
  void sceneSize(int screenW, int screenH, int& width, int& height) const;
};

}  // namespace sw
