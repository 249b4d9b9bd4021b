#pragma once
#include <set>
#include <string>

#include "engine/scene/Subsystem.h"

namespace sw {

// Warnings that would otherwise repeat for every copy or every frame: each text is written once
// per scene.
class OnceWarnings : public Subsystem {
 public:
  explicit OnceWarnings(World& w) : Subsystem(w) {}
  static void warn(World& w, const std::string& line);
  void onSceneUnloaded() override { said_.clear(); }

 private:
  std::set<std::string, std::less<>> said_;
};

}  // namespace sw
