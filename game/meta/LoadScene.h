#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace sw {

// Scene change for screens shown while the game may be stopped (pause, defeat): the next scene
// starts with time running.
class LoadScene : public Behaviour {
  SW_TYPE(LoadScene)
 public:
  void GoToScene(const std::string& level);
};

}  // namespace sw
