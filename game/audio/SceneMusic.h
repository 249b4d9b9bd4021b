#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace sw {

// Starts the scene's music before the first frame.
class SceneMusic : public Behaviour {
  SW_TYPE(SceneMusic)
 public:
  std::string musicName;

 protected:
  void onStart() override;
};

}  // namespace sw
