/*
 * Runs the game inside a browser page. After start has built the world from the loaded content,
 * each frame measures the elapsed time, follows the page's size, feeds in the input, steps the
 * world once and draws it. Queries read that same world between frames and answer in JSON, with
 * positions turned from canvas pixels into CSS pixels through screen_. Until a world exists, frame
 * does nothing and query answers with an error.
 */
#include "platform/web/WebGame.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/app/Preferences.h"
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Input.h"
#include "engine/ui/PageScroller.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Image.h"
#include "game/core/FloatVariable.h"
#include "game/meta/MenuManager.h"
#include "game/upgrades/RandomUpgradeSelect.h"
#include "game/upgrades/StatBoost.h"
#include "platform/gl/GlRenderer.h"
#include "platform/audio-openal/OpenAlBackend.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebStorage.h"

namespace sw {

WebGame* WebGame::instance_ = nullptr;

namespace {
// A long stall (a hidden tab, a debugger) must not become one huge game step.
constexpr float kLongestStep = 0.1f;
constexpr const char* kFontPath = "/fonts/DejaVuSans.ttf";

// The view is copied into a string because UTF8ToString reads up to a terminating zero, which a
// string_view need not have.
void consoleLine(LogLevel level, std::string_view line) {
  std::string text(line);
  if (level == LogLevel::Error)
    EM_ASM({ console.error(UTF8ToString($0)); }, text.c_str());
  else if (level == LogLevel::Warning)
    EM_ASM({ console.warn(UTF8ToString($0)); }, text.c_str());
  else
    EM_ASM({ console.log(UTF8ToString($0)); }, text.c_str());
}

// Finds an active root object by the first part of the path and looks up the rest below it:
// "Canvas/Panel/Play" needs a root "Canvas" and then "Panel/Play" under it. If that root lacks the
// rest, the search goes on to the next root of the same name. Null when nothing matches.
GameObject* findPath(World& world, const std::string& path) {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto& o : world.objects()) {
    if (o->transform().parent() || o->name() != head || o->destroyed() || !o->activeInHierarchy()) continue;
    if (slash == std::string::npos) return o.get();
    if (Transform* t = o->transform().find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void openLink(const std::string& url) {
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
}
}  // namespace

WebGame::WebGame() {
  instance_ = this;
  logSink_ = Log::addSink(consoleLine);
}

WebGame::~WebGame() {
  // Taken down in reverse order of use: the input holds references into the world, and the world
  // was built on the content. The log sink goes last so that messages from this teardown still
  // reach the console. The GL context is a member and outlives this body, so the renderer can
  // still use it while being destroyed.
  input_.reset();
  renderer_.reset();
  world_.reset();
  content_.reset();
  Log::removeSink(logSink_);
  instance_ = nullptr;
}

// Builds everything the first scene needs before loading it: content, world, drawing, input,
// storage and sound. The order matters, as the world takes a pointer to the content and the
// renderer needs a current GL context. A failed content load leaves world_ null.
bool WebGame::start(const std::string& contentDir, const std::string& scene, uint64_t seed) {
  try {
    content_ = Content::loadDirectory(contentDir);
  } catch (const LoadError& e) {
    Log::error(e.what());
    return false;
  }
  world_ = std::make_unique<World>(content_.get(), seed);
  // Having no context or no renderer is not fatal: the failure is logged, renderer_ stays null,
  // and the game goes on being simulated.
  if (!gl_.create()) {
    Log::error("this browser gives no WebGL2 context: nothing can be drawn");
  } else {
    try {
      renderer_ = std::make_unique<GlRenderer>(kFontPath);
    } catch (const std::exception& e) {
      Log::error(std::string("the renderer could not start: ") + e.what());
    }
  }
  updateScreen();
  gl_.viewport(screen_.width(), screen_.height());
  world_->system<Input>().setScreenSize(screen_.size());
  input_ = std::make_unique<WebInput>(*world_, screen_);
  App& app = world_->system<App>();
  // Storage and its folder are set up before the scene loads, so objects that read saved data
  // while loading find it in place.
  WebStorage::install();
  app.setDataFolder(WebStorage::kFolder);
  app.setOpenUrlHook(openLink);
  app.setNumberText(NumberText::forLocale(emscripten_run_script_string("navigator.language || ''")));
  world_->system<Audio>().setBackend(std::make_unique<OpenAlBackend>());
  if (!world_->loadSceneNow(scene)) return false;
  // Taken after the load, so the loading time does not count towards the first step.
  lastFrame_ = emscripten_get_now();
  return true;
}

// The pixel budget depends on the current quality level and on how many levels there are, so a
// change of quality can resize the buffer even if the page stays the same size.
bool WebGame::updateScreen() {
  const App& app = world_->system<App>();
  return screen_.update(app.qualityLevel(), static_cast<int>(app.qualityLevels().size()));
}

// Turns the target rate into "draw every nth animation frame", counted from 60: 30 gives 2, 24
// gives 2.5 and so 3, and 120 gives 1. A target below 1 means no skipping. The timing is set again
// only when the target changes.
void WebGame::applyFrameRate() {
  int fps = world_->system<App>().targetFrameRate();
  if (fps == frameRate_) return;
  frameRate_ = fps;
  // Animation frames come at the display's rate (60 on most phones); a lower target skips some.
  int interval = fps < 1 ? 1 : std::max(1, int(std::lround(60.0 / fps)));
  emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
}

void WebGame::frame() {
  if (!world_) return;
  double now = emscripten_get_now();
  // A gap of 5 seconds becomes a step of 0.1, and a clock that went backwards gives 0 instead of a
  // negative step.
  float dt = std::clamp(float((now - lastFrame_) / 1000.0), 0.0f, kLongestStep);
  lastFrame_ = now;
  // A new size is taken in before the input and the step, so both work with the size this frame is
  // drawn at.
  if (updateScreen()) {
    world_->system<Input>().setScreenSize(screen_.size());
    gl_.viewport(screen_.width(), screen_.height());
  }
  input_->update();
  world_->step(dt);
  App& app = world_->system<App>();
  // Looked at after the step, so a quit asked for during it is handled in the same frame. The
  // request is cancelled, or it would come up again on the next one.
  if (app.quitRequested()) {
    // A page cannot close itself: the game goes back to its first screen.
    app.cancelQuit();
    Log::info("quit: the browser keeps the page open; back to the main menu");
    world_->loadScene(kFirstScene);
  }
  if (renderer_) {
    renderer_->render(*world_, screen_.width(), screen_.height());
  } else {
    // With no renderer the canvas is still cleared to the main camera's background, or to black if
    // there is no camera.
    Camera* cam = Camera::main(*world_);
    gl_.clear(cam ? cam->backgroundColor : Color(0, 0, 0, 1));
  }
  applyFrameRate();
  // Covers this call from input to drawing, not the wait for the next animation frame.
  times_.record(emscripten_get_now() - now);
}

void WebGame::visibilityChanged(bool hidden) {
  if (!hidden) {
    // Restarting the clock keeps the hidden time out of the next step.
    lastFrame_ = emscripten_get_now();
    return;
  }
  // Releases may not arrive while the page is hidden, so held pointers and keys are let go now.
  // Storage is flushed here because a hidden page may be closed without another chance to save.
  if (input_) input_->cancelAll();
  WebStorage::flush();
}

// The name is "joystick" for the floating stick, a path if it holds a slash, and otherwise
// whatever findByName accepts. An object that is missing, has no UIRect or is inactive gives the
// same answer, found false.
std::string WebGame::controlRect(std::string_view name) const {
  GameObject* g = nullptr;
  if (name == "joystick") {
    auto* stick = world_->findFirst<FloatingJoystick>();
    g = stick ? &stick->gameObject() : nullptr;
  } else if (name.find('/') != std::string_view::npos) {
    g = findPath(*world_, std::string(name));
  } else {
    g = world_->findByName(name);
  }
  UIRect* r = g ? g->getComponent<UIRect>() : nullptr;
  if (!r || !g->activeInHierarchy()) return R"({"found":false})";
  Rect px = r->screenRect();
  double sx = screen_.scaleX(), sy = screen_.scaleY();
  double x = px.x / sx, w = px.w / sx, h = px.h / sy;
  // Screen rectangles count y from the bottom, the page from the top. With a height of 1000, y
  // 100, h 50 and a scale of 2, the top edge is (1000 - 100 - 50) / 2 = 425.
  double y = (screen_.height() - px.y - px.h) / sy;  // top edge, from the top of the page
  nlohmann::json j = {{"found", true}, {"x", x},          {"y", y},         {"width", w},
                      {"height", h},   {"cx", x + w / 2}, {"cy", y + h / 2}};
  auto* control = g->getComponent<UIControl>();
  // An object without a UIControl, such as a plain label, reports false for both.
  j["pressed"] = control && control->pressed();
  j["interactable"] = control && control->interactable();
  // The colour it is drawn in, as #RRGGBBAA: how a marked button looks.
  if (auto* image = g->getComponent<Image>()) {
    Color32 c = Color32::fromColor(image->color);
    // Room for '#', eight hex digits and the closing zero; 255, 128, 0, 255 gives "#FF8000FF".
    char hex[10];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    j["color"] = hex;
  }
  return j.dump();
}

std::string WebGame::choice() const {
  auto* select = world_->findFirst<RandomUpgradeSelect>(true);
  // "found" and "open" are separate answers: the selector can exist while its object is inactive.
  if (!select) return R"({"found":false})";
  nlohmann::json places = nlohmann::json::array();
  Button* cards[] = {select->button1.get(), select->button2.get(), select->button3.get()};
  double sx = screen_.scaleX(), sy = screen_.scaleY();
  // The card at an index belongs to the marker at the same index, and there are three cards, so
  // further markers are not read.
  for (size_t i = 0; i < select->buttonsPos.size() && i < 3; ++i) {
    GameObject* marker = select->buttonsPos[i];
    UIRect* r = marker ? marker->getComponent<UIRect>() : nullptr;
    // A marker without a rectangle is left out, so an entry's index in "places" can be lower than
    // its marker's index.
    if (!r) continue;
    Rect px = r->screenRect();
    nlohmann::json p = {{"cx", (px.x + px.w / 2) / sx}, {"cy", (screen_.height() - px.y - px.h / 2) / sy}};
    StatBoost* boost = cards[i] ? cards[i]->getComponent<StatBoost>() : nullptr;
    // The card, stat and value keys appear only when the card has a boost with a target; otherwise
    // the place carries just its centre.
    if (boost && boost->target) {
      p["card"] = cards[i]->gameObject().name();
      p["stat"] = boost->target->name();
      p["value"] = boost->target->RuntimeValue;
    }
    places.push_back(p);
  }
  return nlohmann::json({{"found", true},
                         {"open", select->gameObject().activeInHierarchy()},
                         {"timeScale", world_->timeScale()},
                         {"offers", select->PowerUpButtons.size()},
                         {"places", places}})
      .dump();
}

bool WebGame::setNumber(const std::string& name, float value) {
  // Testing world_ is enough to use content_, because start creates the world only after the
  // content has loaded.
  FloatVariable* v = world_ ? content_->asset<FloatVariable>(name) : nullptr;
  if (!v) return false;
  v->RuntimeValue = value;
  return true;
}

float WebGame::number(const std::string& name) const {
  FloatVariable* v = world_ ? content_->asset<FloatVariable>(name) : nullptr;
  // A missing name gives NaN, since 0 could be a real value. NaN compares unequal even to itself,
  // so callers need an isnan test.
  return v ? v->RuntimeValue : std::nanf("");
}

// Compares the text with fixed names and prefixes from top to bottom, and the first match answers.
// The substr offsets equal the prefix lengths, so a renamed prefix needs its number changed too.
std::string WebGame::query(std::string_view what) const {
  if (!world_) return R"({"error":"not started"})";
  if (what == "hero") {
    GameObject* hero = world_->findWithTag("Player");
    if (!hero) return R"({"found":false})";
    Vec3 p = hero->transform().position();
    return nlohmann::json({{"found", true}, {"x", p.x}, {"y", p.y}, {"z", p.z}}).dump();
  }
  if (what == "stats") {
    std::vector<GameObject*> bullets;
    world_->findAllWithTag("PlayerBullet", bullets);
    const Input* input = world_->findSystem<Input>();
    nlohmann::json j = {{"frames", times_.frames()},
                        {"gameTime", world_->time()},
                        {"scene", world_->activeSceneName()},
                        {"bullets", bullets.size()},
                        {"drawCalls", renderer_ ? renderer_->stats().drawCalls : 0},
                        {"triangles", renderer_ ? renderer_->stats().triangles : 0},
                        {"renderer", renderer_ != nullptr},
                        {"medianFrameMs", times_.medianMs()},
                        {"lastFrameMs", times_.lastMs()},
                        {"pointers", input ? input->pointers().size() : 0},
                        {"screen", {screen_.width(), screen_.height()}},
                        {"quality", world_->system<App>().qualityLevelName()},
                        {"scenePixels", {renderer_ ? renderer_->stats().sceneWidth : 0,
                                         renderer_ ? renderer_->stats().sceneHeight : 0}},
                        {"samples", renderer_ ? renderer_->stats().samples : 0},
                        {"effects", renderer_ && renderer_->stats().effects},
                        {"webgl", gl_.valid()}};
    return j.dump();
  }
  if (what == "menu") {
    // The first screen as the page's tests see it: the level page shown, which covers are up,
    // and the stored volumes.
    nlohmann::json j = {{"scene", world_->activeSceneName()}};
    auto* scroller = world_->findFirst<PageScroller>();
    // Here -1 stands for no scroller in the scene; for the volumes below it is the fallback passed
    // to getFloat.
    j["page"] = scroller ? scroller->currentPage() : -1;
    nlohmann::json covers = nlohmann::json::array();
    if (auto* menu = world_->findFirst<MenuManager>())
      for (GameObject* c : menu->lockedLevelOverlay) covers.push_back(c && c->activeSelf());
    j["covers"] = covers;
    auto& prefs = world_->system<Preferences>();
    j["music"] = prefs.getFloat("MusicVolume", -1);
    j["effects"] = prefs.getFloat("SFXVolume", -1);
    return j.dump();
  }
  // "control PATH": where the control at that object path is.
  if (what.starts_with("control ")) return controlRect(what.substr(8));
  if (what == "fire") return controlRect("FireButton");
  // Any control, label or tag of the scene, by object name or tag: what the browser test taps and
  // reads as a player would see it.
  if (what.starts_with("control:")) return controlRect(what.substr(8));
  if (what.starts_with("text:")) {
    GameObject* g = world_->findByName(what.substr(5));
    auto* label = g ? g->getComponent<TextLabel>() : nullptr;
    if (!label) return R"({"found":false})";
    return nlohmann::json({{"found", true}, {"text", label->text}}).dump();
  }
  if (what.starts_with("tagged:")) {
    std::vector<GameObject*> all;
    world_->findAllWithTag(what.substr(7), all);
    return nlohmann::json({{"count", all.size()}}).dump();
  }
  if (what == "joystick") return controlRect("joystick");
  if (what == "choice") return choice();
  return R"({"error":"unknown query"})";
}

}  // namespace sw
