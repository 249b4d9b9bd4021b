#pragma once
#include <string>

#include "engine/app/App.h"
#include "engine/core/NumberText.h"
#include "engine/scene/World.h"

namespace sw {

// A number written the player's way. The App is looked up, not made: numbers are shown while the
// subsystems run.
inline std::string playerNumber(const World& w, float value) {
  const App* app = w.findSystem<App>();
  return app ? app->numberText().format(value) : numberText(value);
}

}  // namespace sw
