#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace sw {

class Camera;
class GameEvent;

// A collected soul: waits 1.5 seconds, then flies to the on-screen currency icon and, on arrival,
// raises the currency event, puts itself away and plays "GainSouls".
class MoveObjToObj : public Behaviour {
  SW_TYPE(MoveObjToObj)
 public:
  float speed = 45;  // world units per second
  bool shouldObjMove = false;
  Ref<GameObject> uiObject;  // the object tagged "UICurrency", found when enabled
  GameEvent* updateCurrency = nullptr;

 protected:
  void onEnable() override;
  void onUpdate() override;

 private:
  Routine WaitBeforeMoving();
  // Where the icon is: the point 5 units in front of the main camera under it.
  bool iconPoint(Vec3& out);

  Ref<Camera> camera_;  // the main camera, found when enabled
};

}  // namespace sw
