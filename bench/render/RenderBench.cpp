// The desktop renderer (GL ES 3 through GLFW) drawing the crowded level (see CrowdedLevel.h), the
// crowd that stays and the real game, at 300 and 2,000 enemies in a 1280 x 720 window: draw
// calls, triangles and the renderer's CPU time a frame. The game runs between frames untimed;
// after a fixed warm-up a fixed number of frames is drawn.
//
// Under Mesa the GL calls go to its no-op driver, so that the time is the renderer's own and not
// that of rasterising in software on the same core; --draw has Mesa draw (and --screenshots=DIR
// needs it). Needs a display: `./soulward bench` makes one with xvfb-run, and without any the
// benchmark says so and skips. Frame flags as the level benchmark's (FrameOptions.h).
#include <cstdio>

#ifndef SW_BENCH_HAS_GL

int main() {
  std::printf("render benchmark skipped: the desktop renderer was not built (no GLES, GLFW or OpenAL)\n");
  return 0;
}

#else

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/FrameOptions.h"
#include "bench/RunTable.h"
#include "bench/game/CrowdedLevel.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Screenshot.h"
#include "platform/gl/GlRenderer.h"

using namespace sw;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

const char* caseName(CrowdedLevel::Crowd c) {
  return c == CrowdedLevel::Crowd::Stays ? "crowd_stays" : "real_game";
}
std::string benchName(CrowdedLevel::Crowd c, int enemies) {
  return std::string("BM_RenderFrame/") + caseName(c) + "/" + std::to_string(enemies);
}

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Screen {
  DesktopWindow window{kWidth, kHeight, "Soulward render benchmark"};
  GlRenderer renderer{DesktopOptions{}.fontPath};
  int width = 0, height = 0;
  Screen() {
    window.setVsync(false);
    window.framebufferSize(width, height);
  }
};

// The iteration time is the renderer's CPU time (building and submitting the frame); waiting for
// the GL to finish (software rasterising, under Xvfb) is a counter of its own.
void renderFrames(benchmark::State& state, Screen* screen, CrowdedLevel::Crowd crowd, int enemies, int warmup,
                  std::string shot) {
  CrowdedLevel level(enemies, crowd);
  World& w = level.world();
  w.system<Input>().setScreenSize({static_cast<float>(screen->width), static_cast<float>(screen->height)});
  auto draw = [&] {
    screen->renderer.render(w, screen->width, screen->height);
    glFinish();
    screen->window.swap();
  };
  for (int i = 0; i < warmup; ++i) level.step();
  for (int i = 0; i < 10; ++i) level.step(), draw();  // meshes and textures go up
  double finishMs = 0;
  for (auto _ : state) {
    level.step();
    const double c0 = threadCpuSeconds();
    screen->renderer.render(w, screen->width, screen->height);
    const double c1 = threadCpuSeconds();
    const auto f0 = std::chrono::steady_clock::now();
    glFinish();
    finishMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
    state.SetIterationTime(c1 - c0);
    screen->window.swap();
  }
  const FrameStats& s = screen->renderer.stats();
  const double frames = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["triangles"] = s.triangles;
  state.counters["mesh_instances"] = s.meshInstances;
  state.counters["quads"] = s.quads;
  state.counters["gl_finish_ms"] = finishMs / frames;
  state.counters["enemies"] = level.enemiesAlive();
  if (!shot.empty()) {
    std::filesystem::create_directories(shot);
    Screenshot::writePng(shot + "/" + caseName(crowd) + "-" + std::to_string(enemies) + ".png", screen->width,
                         screen->height, screen->window.readPixels(screen->width, screen->height));
  }
}

void printSummary(const bench::RunTable& t, const bench::FrameOptions& o, const std::string& gl) {
  if (t.empty()) return;
  std::printf("\nRendering the crowded level, %d frames after %d of warm-up, %d x %d, GL: %s\n", o.frames,
              o.warmup, kWidth, kHeight, gl.c_str());
  std::printf("  %-12s %8s %11s %11s %10s %8s %14s %13s\n", "case", "enemies", "draw calls", "triangles",
              "instances", "quads", "render CPU ms", "GL finish ms");
  for (auto crowd : {CrowdedLevel::Crowd::Stays, CrowdedLevel::Crowd::Real})
    for (int n : o.enemies)
      if (const auto* r = t.find(benchName(crowd, n)))
        std::printf("  %-12s %8d %11.0f %11.0f %10.0f %8.0f %14.3f %13.3f\n", caseName(crowd), n,
                    r->counter("draw_calls"), r->counter("triangles"), r->counter("mesh_instances"),
                    r->counter("quads"), r->realSeconds * 1e3, r->counter("gl_finish_ms"));
  std::printf(
      "  (render CPU: the renderer's thread in building and submitting a frame, medians of any repetitions;\n"
      "   GL finish: the wait for the GL to draw it)\n");
}

}  // namespace

int main(int argc, char** argv) {
  bool draw = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--draw") == 0) {
      draw = true;
      for (int k = i; k < argc - 1; ++k) argv[k] = argv[k + 1];
      --argc;
      break;
    }
  const bench::FrameOptions o = bench::takeFrameOptions(argc, argv, {120, 480, {300, 2000}, ""});
  if (!draw) setenv("GALLIUM_NOOP", "1", 0);
  std::unique_ptr<Screen> screen;
  try {
    screen = std::make_unique<Screen>();
  } catch (const std::exception& e) {
    std::printf("render benchmark skipped: %s\n", e.what());
    return 0;
  }
  const std::string gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  for (auto crowd : {CrowdedLevel::Crowd::Stays, CrowdedLevel::Crowd::Real})
    for (int n : o.enemies)
      benchmark::RegisterBenchmark(benchName(crowd, n).c_str(), renderFrames, screen.get(), crowd, n,
                                   o.warmup, o.screenshots)
          ->Iterations(o.frames)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  int rc = bench::runWithSummary(argc, argv, [&](const bench::RunTable& t) { printSummary(t, o, gl); });
  screen.reset();
  return rc;
}

#endif
