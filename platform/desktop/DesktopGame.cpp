/*
 * Runs the game in a GLFW window. The constructor makes the window and renderer and hooks up the
 * input callbacks; run then builds the World, connects its services, loads the scene and loops
 * until the window closes, the app asks to quit or the frame limit is reached. Callbacks find the
 * game through the window's user pointer and are ignored until the World exists. Keys go to
 * KeyboardControls, and the left mouse button goes to Input as pointer 0. Each pass polls events,
 * lets frame feed input, step the World and draw, and then swaps.
 */
#include "platform/desktop/DesktopGame.h"

#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "engine/app/App.h"
#include "engine/app/DataFolder.h"
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/desktop/LinkOpener.h"
#include "engine/ui/Input.h"
#include "game/presentation/Fps.h"
#include "platform/audio-openal/OpenAlBackend.h"
#include "platform/desktop/Screenshot.h"
#include "platform/gl/GlRenderer.h"

namespace sw {

namespace {
// Keypad digits and the keypad Enter give the same keys as the main ones. A key without an entry
// gives nullopt, and onKey drops it.
std::optional<Key> keyOf(int k) {
  switch (k) {
    case GLFW_KEY_UP:
      return Key::Up;
    case GLFW_KEY_DOWN:
      return Key::Down;
    case GLFW_KEY_LEFT:
      return Key::Left;
    case GLFW_KEY_RIGHT:
      return Key::Right;
    case GLFW_KEY_W:
      return Key::W;
    case GLFW_KEY_A:
      return Key::A;
    case GLFW_KEY_S:
      return Key::S;
    case GLFW_KEY_D:
      return Key::D;
    case GLFW_KEY_SPACE:
      return Key::Space;
    case GLFW_KEY_ESCAPE:
      return Key::Escape;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
      return Key::Enter;
    case GLFW_KEY_1:
    case GLFW_KEY_KP_1:
      return Key::Digit1;
    case GLFW_KEY_2:
    case GLFW_KEY_KP_2:
      return Key::Digit2;
    case GLFW_KEY_3:
    case GLFW_KEY_KP_3:
      return Key::Digit3;
    case GLFW_KEY_4:
    case GLFW_KEY_KP_4:
      return Key::Digit4;
    case GLFW_KEY_5:
    case GLFW_KEY_KP_5:
      return Key::Digit5;
    case GLFW_KEY_L:
      return Key::L;
    default:
      return std::nullopt;
  }
}

DesktopGame* gameOf(GLFWwindow* w) { return static_cast<DesktopGame*>(glfwGetWindowUserPointer(w)); }
}  // namespace

DesktopGame::DesktopGame(Content& content, const DesktopOptions& options)
    : content_(content), options_(options) {
  if (!options_.inputFile.empty()) script_ = InputScript::load(options_.inputFile);
  window_ = std::make_unique<DesktopWindow>(options_.width, options_.height, "Soulward", !options_.hidden);
  renderer_ = std::make_unique<GlRenderer>(options_.fontPath);
  GLFWwindow* h = window_->handle();
  // GLFW takes plain function pointers, so the callbacks below cannot capture this; the window
  // carries it for them, and gameOf reads it back.
  glfwSetWindowUserPointer(h, this);
  glfwSetKeyCallback(h, [](GLFWwindow* w, int key, int, int action, int) { gameOf(w)->onKey(key, action); });
  glfwSetMouseButtonCallback(
      h, [](GLFWwindow* w, int b, int action, int) { gameOf(w)->onMouseButton(b, action); });
  glfwSetCursorPosCallback(h, [](GLFWwindow* w, double x, double y) { gameOf(w)->onCursor(x, y); });
  // Unattended runs go as fast as they can.
  if (options_.frames) window_->setVsync(false);
}

DesktopGame::~DesktopGame() {
  if (window_) glfwSetWindowUserPointer(window_->handle(), nullptr);
  // Released while the window still exists, because OpenGL objects can be freed only through a
  // living context.
  renderer_.reset();
  world_.reset();
}

void DesktopGame::onKey(int glfwKey, int action) {
  // Repeats are dropped so that a held key counts as one press; otherwise holding Escape would
  // keep toggling the pause.
  if (!world_ || action == GLFW_REPEAT) return;
  // F3 has no entry in keyOf, so it switches the statistics and goes no further.
  if (glfwKey == GLFW_KEY_F3 && action == GLFW_PRESS) showStats(!showStats_);
  auto k = keyOf(glfwKey);
  if (!k) return;
  if (action == GLFW_PRESS)
    keys_.keyDown(*world_, *k);
  else if (action == GLFW_RELEASE)
    keys_.keyUp(*world_, *k);
}

// Needs world_: onKey checks for it first, and run calls this only after the scene with the label
// has loaded.
void DesktopGame::showStats(bool on) {
  showStats_ = on;
  // The scene's frame-rate label, if it has one, shows with the statistics.
  if (Fps* fps = world_->findFirst<Fps>(true)) fps->gameObject().setActive(on);
}

void DesktopGame::onMouseButton(int button, int action) {
  if (!world_ || button != GLFW_MOUSE_BUTTON_LEFT) return;
  double x = 0, y = 0;
  glfwGetCursorPos(window_->handle(), &x, &y);
  float s = window_->contentScale();
  // Scales window units to framebuffer pixels and flips y: at scale 2 with a framebuffer 1200
  // high, the window point (100, 50) becomes (200, 1100).
  Vec2 p{static_cast<float>(x) * s, static_cast<float>(fbHeight_) - static_cast<float>(y) * s};
  Input& input = world_->system<Input>();
  // mouseDown_ keeps presses and releases in pairs, so a release whose press was not passed on is
  // not sent either.
  if (action == GLFW_PRESS && !mouseDown_) {
    input.pointerDown(0, p);
    mouseDown_ = true;
  } else if (action == GLFW_RELEASE && mouseDown_) {
    input.pointerUp(0, p);
    mouseDown_ = false;
  }
}

void DesktopGame::onCursor(double x, double y) {
  // The mouse acts as a finger here: it has no position for the UI until the button is down.
  if (!world_ || !mouseDown_) return;
  float s = window_->contentScale();
  // Screen points have their origin at the bottom-left; the window's at the top-left.
  world_->system<Input>().pointerMove(
      0, {static_cast<float>(x) * s, static_cast<float>(fbHeight_) - static_cast<float>(y) * s});
}

// Returns 2 if the data folder cannot be used, 1 if the scene does not load or the screenshot
// cannot be written, and 0 otherwise.
int DesktopGame::run() {
  world_ = std::make_unique<World>(&content_, options_.seed);
  std::string folder = options_.dataDir.empty() ? DataFolder::userDefault().string() : options_.dataDir;
  DataFolder df(folder);
  if (IoResult r = df.ensure(); !r.ok()) {
    std::cerr << "cannot use the data folder: " << r.error() << "\n";
    return 2;
  }
  world_->system<App>().setDataFolder(folder);
  world_->system<App>().setNumberText(NumberText::forLocale(options_.locale));
  world_->system<App>().setOpenUrlHook([](const std::string& url) { LinkOpener::open(url); });
  // Silence, not a failure, when no sound device opens.
  world_->system<Audio>().setBackend(std::make_unique<OpenAlBackend>());
  // Set before the scene loads, so that anything laid out during loading already sees the real
  // screen size.
  window_->framebufferSize(fbWidth_, fbHeight_);
  world_->system<Input>().setScreenSize({static_cast<float>(fbWidth_), static_cast<float>(fbHeight_)});
  if (!world_->loadSceneNow(options_.scene)) return 1;
  showStats(options_.stats);

  using clock = std::chrono::steady_clock;
  auto start = clock::now(), last = start;
  double titleAt = 0;
  const App& app = world_->system<App>();
  while (!window_->shouldClose() && !app.quitRequested() && (!options_.frames || frames_ < *options_.frames)) {
    DesktopWindow::poll();
    auto now = clock::now();
    float real = std::chrono::duration<float>(now - last).count();
    last = now;
    // With a fixed dt the time comes from the frame count, not the clock: at dt 0.5, the pass with
    // frames_ at 4 runs at 2 seconds. Scripted input therefore meets the same frames however fast
    // the machine is.
    double elapsed = options_.dt ? frames_ * static_cast<double>(*options_.dt)
                                 : std::chrono::duration<double>(now - start).count();
    frame(options_.dt ? *options_.dt : real, elapsed);
    // frames_ is raised further down, so with a limit of 10 the last pass sees 9 here.
    bool lastOne = options_.frames && frames_ + 1 >= *options_.frames;
    // Read before the swap, because the back buffer's contents are undefined after it.
    if (lastOne && !options_.screenshot.empty()) lastFrame_ = window_->readPixels(fbWidth_, fbHeight_);
    window_->swap();
    // Taken after the swap and counted from options_.started, so it includes all the loading
    // before the loop.
    if (frames_ == 0)
      firstFrameMs_ = std::chrono::duration<double, std::milli>(clock::now() - options_.started).count();
    ++frames_;
    // The swap is part of this time, so with vsync on it can include waiting for the display.
    stats_.frameMs = std::chrono::duration<float, std::milli>(clock::now() - now).count();
    totalMs_ += stats_.frameMs;
    // frames_ is already 1 after the first pass, so the title gets its figures right away and then
    // changes about once a second.
    if (elapsed - titleAt >= 1 || frames_ == 1) {
      titleAt = elapsed;
      char t[128];
      std::snprintf(t, sizeof t, "Soulward - %.1f ms, %d draws, %d triangles", stats_.frameMs,
                    stats_.drawCalls, stats_.triangles);
      window_->setTitle(t);
    }
  }
  if (!options_.screenshot.empty()) {
    if (lastFrame_.empty()) lastFrame_ = window_->readPixels(fbWidth_, fbHeight_);
    if (!Screenshot::writePng(options_.screenshot, fbWidth_, fbHeight_, lastFrame_)) {
      std::cerr << "cannot write " << options_.screenshot << "\n";
      return 1;
    }
  }
  std::printf(
      "frames %ld, mean frame %.2f ms, last frame: %d draw calls, %d triangles, %d instances, render %.2f "
      "ms, first frame shown %.1f ms after the start\n",
      frames_, averageFrameMs(), stats_.drawCalls, stats_.triangles, stats_.meshInstances, stats_.renderMs,
      firstFrameMs_);
  return 0;
}

void DesktopGame::frame(float dt, double elapsed) {
  int w = 0, h = 0;
  window_->framebufferSize(w, h);
  // Input hears of the size only when it changes; the new height also serves the mouse callbacks,
  // which flip y with it.
  if (w != fbWidth_ || h != fbHeight_) {
    fbWidth_ = w;
    fbHeight_ = h;
    world_->system<Input>().setScreenSize({static_cast<float>(w), static_cast<float>(h)});
  }
  // Script and keys go in before the step, so input that arrived since the last frame takes effect
  // in this one.
  if (script_) script_->feed(*world_, elapsed);
  keys_.update(*world_);
  world_->step(dt);
  renderer_->render(*world_, fbWidth_, fbHeight_);
  // The renderer's figures replace the whole struct, so the frame time is carried across. run
  // measures the new one only after the swap, which is why the text drawn here shows the previous
  // frame's time.
  float frameMs = stats_.frameMs;
  stats_ = renderer_->stats();
  stats_.frameMs = frameMs;
  if (showStats_) {
    char t[160];
    std::snprintf(t, sizeof t, "%.1f ms  %d draws  %d tris  %d meshes in %d batches  %d quads", frameMs,
                  stats_.drawCalls, stats_.triangles, stats_.meshInstances, stats_.meshBatches, stats_.quads);
    renderer_->drawDebugText(t, fbWidth_, fbHeight_);
  }
}

}  // namespace sw
