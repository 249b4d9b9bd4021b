/*
 * Creates a WebGL2 context on the page's canvas and owns it until destruction. A handle above zero
 * counts as valid; viewport and clear do nothing without one, so callers need not check first.
 */
#include "platform/web/WebGlContext.h"

#include <GLES3/gl3.h>

#include "engine/math/Color.h"

namespace sw {

WebGlContext::~WebGlContext() {
  if (handle_ > 0) emscripten_webgl_destroy_context(handle_);
}

bool WebGlContext::create() {
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  // With no alpha channel the canvas is opaque, and the page behind it cannot show through.
  a.alpha = EM_FALSE;
  a.depth = EM_TRUE;
  a.stencil = EM_FALSE;
  a.antialias = EM_FALSE;
  a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  handle_ = emscripten_webgl_create_context("#canvas", &a);
  if (handle_ <= 0) return false;
  return emscripten_webgl_make_context_current(handle_) == EMSCRIPTEN_RESULT_SUCCESS;
}

void WebGlContext::viewport(int width, int height) {
  if (valid()) glViewport(0, 0, width, height);
}

void WebGlContext::clear(const Color& c) {
  if (!valid()) return;
  glClearColor(c.r, c.g, c.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace sw
