#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/web/FrameTimes.h"
#include "platform/web/WebGlContext.h"
#include "platform/web/WebScreen.h"

namespace sw {

class Content;
class World;
class WebInput;
class GlRenderer;

// The game in a browser page: loads the packed content, runs one frame per animation frame of
// the page and answers the page's queries. There is one, made by main.
class WebGame {
 public:
  WebGame();
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  static constexpr const char* kFirstScene = "MainMenu";

  static WebGame* instance() { return instance_; }

  // False (with the reason logged) when the content or the scene cannot be loaded.
  bool start(const std::string& contentDir, const std::string& scene, uint64_t seed);
  void frame();
  // The page hides or shows: fingers are lost, data is written back.
  void visibilityChanged(bool hidden);

  // A JSON answer: "hero" (the player's position), "stats" (frames, bullets, draw calls, frame
  // times, the quality level and what it drew), "fire" and "joystick" (where those controls are,
  // in CSS pixels from the top-left, and whether they are held), "control PATH" (the same for the
  // control at that object path, with its image's colour),
  // "menu" (the scene, the level page shown, the covers up and the stored volumes) and "choice"
  // (whether an upgrade choice is open, the time scale, and for each place the card on top there,
  // its number and that number's value).
  std::string query(std::string_view what) const;
  // For tests: sets the working value of a number asset; false if there is none of that name.
  bool setNumber(const std::string& name, float value);
  float number(const std::string& name) const;

 private:
  std::string controlRect(std::string_view name) const;
  std::string choice() const;
  // Follows the page's size and the quality level's pixel budget; true when the buffer changed.
  bool updateScreen();
  void applyFrameRate();

  static WebGame* instance_;
  std::unique_ptr<Content> content_;
  std::unique_ptr<World> world_;
  WebScreen screen_;
  WebGlContext gl_;
  std::unique_ptr<WebInput> input_;
  std::unique_ptr<GlRenderer> renderer_;
  FrameTimes times_;
  double lastFrame_ = 0;
  int frameRate_ = 0;
  int logSink_ = -1;
};

}  // namespace sw
