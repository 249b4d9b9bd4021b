#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

// Destroys its object ObjectLife seconds of game time after it is enabled: for one-off objects
// made from templates (damage numbers, drops, effects) that no pool takes back.
class DestroyObjAfterX : public Behaviour {
  SW_TYPE(DestroyObjAfterX)
 public:
  float ObjectLife = 2;

  void DestroyObj();

 protected:
  void onEnable() override { invoke("DestroyObj", ObjectLife); }
  // Each enabling counts afresh: a count from an earlier activity would cut this one short.
  void onDisable() override { cancelInvoke(); }
};

}  // namespace sw
