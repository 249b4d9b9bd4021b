#pragma once

namespace sw {

// GLSL ES 3.00 sources, shared by desktop GL ES 3 and WebGL2.
struct Shaders {
  static const char* meshVertex();
  static const char* meshFragment();
  static const char* overlayVertex();
  static const char* overlayFragment();
  // Stretches a picture of the scene over the screen.
  static const char* presentVertex();
  static const char* presentFragment();
};

}  // namespace sw
