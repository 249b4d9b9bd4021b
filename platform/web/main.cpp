// The browser front-end: the page's persistent data is loaded before main runs (see pre.js); main
// starts the game and hands the frame loop to the page's animation frames.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "platform/web/WebGame.h"

namespace {
void frame() { sw::WebGame::instance()->frame(); }

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  sw::WebGame::instance()->visibilityChanged(e->hidden);
  return EM_FALSE;
}
}  // namespace

// Answers the page's questions about the running game (see WebGame::query); the text lives until
// the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* soulward_query(const char* what) {
  static std::string answer;
  answer = sw::WebGame::instance() ? sw::WebGame::instance()->query(what) : R"({"error":"not started"})";
  return answer.c_str();
}

// For tests: sets the working value of a number asset; 1 when there is one of that name.
extern "C" EMSCRIPTEN_KEEPALIVE int soulward_set_number(const char* name, float value) {
  return sw::WebGame::instance() && sw::WebGame::instance()->setNumber(name, value) ? 1 : 0;
}

// For tests: the working value of a number asset, not a number when there is none of that name.
extern "C" EMSCRIPTEN_KEEPALIVE float soulward_number(const char* name) {
  return sw::WebGame::instance() ? sw::WebGame::instance()->number(name) : std::nanf("");
}

// Arguments come from the page's address: ?scene=NAME&seed=K.
int main(int argc, char** argv) {
  std::string scene = sw::WebGame::kFirstScene;
  uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i];
    if (key == "--scene")
      scene = argv[i + 1];
    else if (key == "--seed")
      seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  // Lives as long as the page: the loop outlasts main.
  auto* game = new sw::WebGame();
  if (!game->start("/content", scene, seed)) {
    sw::Log::error("the game could not start");
    EM_ASM({
      if (Module.soulwardFailed) Module.soulwardFailed();
    });
    return 1;
  }
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
  emscripten_set_main_loop(frame, 0, false);
  EM_ASM({
    if (Module.soulwardStarted) Module.soulwardStarted();
  });
  return 0;
}
