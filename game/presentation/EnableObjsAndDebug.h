#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

// Decides at creation whether its object takes part in the level; the two markers only show the
// designer which way the flag is set and are hidden in play.
class EnableObjsAndDebug : public Behaviour {
  SW_TYPE(EnableObjsAndDebug)
 public:
  bool shouldObjEnableAtStart = false;
  GameObject* enabledDebugObj = nullptr;
  GameObject* disbaledDebugObj = nullptr;

  // The editor's step when a field changes: shows the marker that matches the flag.
  void OnValidate();

 protected:
  void onCreate() override;
};

}  // namespace sw
