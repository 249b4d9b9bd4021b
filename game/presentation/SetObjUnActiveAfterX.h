#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

// Deactivates its object ObjectLife seconds of game time after each enabling (pooled effects and
// floating numbers go back to the pool this way).
class SetObjUnActiveAfterX : public Behaviour {
  SW_TYPE(SetObjUnActiveAfterX)
 public:
  float ObjectLife = 2;

  void SetUnActive();

 protected:
  void onEnable() override { invoke("SetUnActive", ObjectLife); }
  // The count belongs to the life it was started in, however that life ends.
  void onDisable() override { cancelInvoke(); }
};

}  // namespace sw
