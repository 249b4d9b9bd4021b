#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace sw {

// Plays a named sound effect when its object comes on and another when it goes off: a fog area
// clearing, a bird's trail as it winds up. An empty name plays nothing.
class ToggleSound : public Behaviour {
  SW_TYPE(ToggleSound)
 public:
  std::string enableSound;
  std::string disableSound;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace sw
