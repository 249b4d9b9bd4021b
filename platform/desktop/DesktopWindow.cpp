/*
 * Opens a GLFW window with an OpenGL ES 3.0 context and wraps the calls made on it. The object
 * also owns GLFW itself: the constructor starts the library and the destructor shuts it down,
 * which would take any other open window with it, so keep one instance at a time. Swapping and
 * pixel reading work on the context the constructor made current.
 */
#include "platform/desktop/DesktopWindow.h"

#include <GLFW/glfw3.h>

#include <cstring>
#include <stdexcept>

#include "platform/gl/GlApi.h"

namespace sw {

DesktopWindow::DesktopWindow(int width, int height, const std::string& title, bool visible) {
  if (!glfwInit()) throw std::runtime_error("cannot start GLFW (is there a display?)");
  // Native context creation first (GLX or WGL with the ES profile), then EGL.
  for (int api : {GLFW_NATIVE_CONTEXT_API, GLFW_EGL_CONTEXT_API}) {
    // Hints persist between glfwCreateWindow calls, so each attempt starts from the defaults.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_SAMPLES, 4);
    window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (window_) break;
  }
  if (!window_) {
    // The destructor does not run when a constructor throws, so GLFW is shut down here.
    glfwTerminate();
    throw std::runtime_error("cannot open a window with an OpenGL ES 3 context");
  }
  glfwMakeContextCurrent(window_);
  // The swap interval applies to the current context, so this must follow glfwMakeContextCurrent.
  glfwSwapInterval(1);
}

DesktopWindow::~DesktopWindow() {
  glfwDestroyWindow(window_);
  glfwTerminate();
}

bool DesktopWindow::shouldClose() const { return glfwWindowShouldClose(window_); }

void DesktopWindow::framebufferSize(int& w, int& h) const { glfwGetFramebufferSize(window_, &w, &h); }

float DesktopWindow::contentScale() const {
  int ww = 0, wh = 0, fw = 0, fh = 0;
  glfwGetWindowSize(window_, &ww, &wh);
  glfwGetFramebufferSize(window_, &fw, &fh);
  // A framebuffer 2560 wide in a window 1280 wide gives 2. A window of zero width gives 1 instead
  // of a division by zero.
  return ww > 0 ? static_cast<float>(fw) / static_cast<float>(ww) : 1.0f;
}

void DesktopWindow::setTitle(const std::string& title) { glfwSetWindowTitle(window_, title.c_str()); }

void DesktopWindow::setVsync(bool on) { glfwSwapInterval(on ? 1 : 0); }

void DesktopWindow::swap() { glfwSwapBuffers(window_); }

void DesktopWindow::poll() { glfwPollEvents(); }

// Call it before swap(), since the back buffer's contents are undefined afterwards.
std::vector<uint8_t> DesktopWindow::readPixels(int w, int h) const {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL gives the bottom row first; images want the top row first.
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  // Swaps rows from both ends inwards; with h = 5, rows 0 and 4, then 1 and 3, leaving row 2.
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = &px[static_cast<size_t>(y) * w * 4];
    uint8_t* b = &px[static_cast<size_t>(h - 1 - y) * w * 4];
    std::memcpy(row.data(), a, row.size());
    std::memcpy(a, b, row.size());
    std::memcpy(b, row.data(), row.size());
  }
  // Blending can leave any alpha in the framebuffer; 255 keeps the saved image opaque.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}

}  // namespace sw
