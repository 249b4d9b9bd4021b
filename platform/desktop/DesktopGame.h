#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/InputScript.h"
#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/controls/KeyboardControls.h"
#include "platform/gl/FrameStats.h"

namespace sw {

class Content;
class World;
class GlRenderer;

// The game in a desktop window: the mouse is pointer 0, keys work the on-screen controls
// (KeyboardControls), frames run on real time (or a fixed step for repeatable runs) until the
// window closes or the frame count is reached.
class DesktopGame {
 public:
  // Throws std::runtime_error when the window, the font or the input script cannot be had.
  DesktopGame(Content& content, const DesktopOptions& options);
  ~DesktopGame();

  // Loads the scene and runs; returns the process exit code.
  int run();

  World& world() { return *world_; }
  const FrameStats& lastStats() const { return stats_; }
  // Mean frame time over the run, in milliseconds.
  double averageFrameMs() const { return frames_ ? totalMs_ / static_cast<double>(frames_) : 0.0; }
  long frames() const { return frames_; }
  // The last frame as drawn (RGBA rows from the top), kept when a screenshot was asked for.
  const std::vector<uint8_t>& lastFrame() const { return lastFrame_; }
  int frameWidth() const { return fbWidth_; }
  int frameHeight() const { return fbHeight_; }

  // Window events, from GLFW's callbacks.
  void onKey(int glfwKey, int action);
  void onMouseButton(int button, int action);
  void onCursor(double x, double y);

 private:
  void frame(float dt, double elapsed);
  void showStats(bool on);

  Content& content_;
  DesktopOptions options_;
  std::unique_ptr<DesktopWindow> window_;
  std::unique_ptr<World> world_;
  std::unique_ptr<GlRenderer> renderer_;
  std::optional<InputScript> script_;
  KeyboardControls keys_;
  FrameStats stats_;
  std::vector<uint8_t> lastFrame_;
  int fbWidth_ = 0, fbHeight_ = 0;
  bool mouseDown_ = false;
  bool showStats_ = false;
  long frames_ = 0;
  double totalMs_ = 0;
  double firstFrameMs_ = 0;  // from the program's start until the first frame was shown
};

}  // namespace sw
