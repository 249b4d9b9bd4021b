#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace sw {

// The camera mount: stands at the hero's x and z, kept inside a rectangle, always at height 0.
class CameraFollow : public Behaviour {
  SW_TYPE(CameraFollow)
 public:
  Ref<GameObject> target;  // the hero, found before the first frame
  float posXminClamp = 0;
  float posXmaxClamp = 0;
  float posZminClamp = 0;
  float posZMaxClamp = 0;
  float posX = 0;
  float posZ = 0;

 protected:
  void onStart() override;
  void onUpdate() override;
};

}  // namespace sw
