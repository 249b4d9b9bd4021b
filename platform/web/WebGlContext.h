#pragma once
#include <emscripten/html5_webgl.h>

namespace sw {

struct Color;

// The canvas's WebGL2 context. Made without antialiasing or a stencil buffer: phones pay for
// every sample, and the game's look needs neither.
class WebGlContext {
 public:
  ~WebGlContext();
  bool create();
  bool valid() const { return handle_ > 0; }
  void viewport(int width, int height);
  void clear(const Color& c);

 private:
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle_ = 0;
};

}  // namespace sw
