#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct GLFWwindow;

namespace sw {

// A GLFW window with an OpenGL ES 3.0 context made current. Throws std::runtime_error when no
// window or context can be had (no display, no GLES driver).
class DesktopWindow {
 public:
  DesktopWindow(int width, int height, const std::string& title, bool visible = true);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  GLFWwindow* handle() const { return window_; }
  bool shouldClose() const;
  void framebufferSize(int& w, int& h) const;
  // Framebuffer pixels per window coordinate (above 1 on high-density screens).
  float contentScale() const;
  void setTitle(const std::string& title);
  void setVsync(bool on);
  void swap();
  static void poll();
  // The back buffer as RGBA rows from the top, for screenshots and tests.
  std::vector<uint8_t> readPixels(int w, int h) const;

 private:
  GLFWwindow* window_ = nullptr;
};

}  // namespace sw
