#pragma once
#include <string>

namespace sw {

class World;

// Which scene is loaded, which one is asked for next, and loading one in place of the other: the
// objects not kept across loads go, then the new scene's objects are built and brought to life.
class SceneLoader {
 public:
  explicit SceneLoader(World& world) : world_(world) {}
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // Takes effect at the end of the frame.
  void request(std::string name) { pending_ = std::move(name); }
  // Loads the scene asked for during the frame, if any.
  void loadPending();
  // A scene that is missing or bad is reported and leaves the current one as it is.
  bool loadNow(const std::string& name);
  const std::string& active() const { return active_; }

 private:
  World& world_;
  std::string active_;
  std::string pending_;
};

}  // namespace sw
