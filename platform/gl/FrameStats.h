#pragma once

namespace sw {

// What the last rendered frame cost, for the debug overlay, tests and benchmarks.
struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int meshBatches = 0;  // instanced draws of scene meshes
  int meshInstances = 0;
  int quads = 0;       // camera-facing and screen-space quads: particles, lines, text, UI
  // The scene's picture as the quality level drew it; the UI has the screen's own size.
  int sceneWidth = 0, sceneHeight = 0;
  int samples = 0;
  bool effects = false;  // particles and trails were drawn
  float renderMs = 0;  // CPU time spent building and submitting the frame
  float frameMs = 0;   // whole frame, filled in by the front-end
};

}  // namespace sw
