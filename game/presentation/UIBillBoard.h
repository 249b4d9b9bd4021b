#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace sw {

// Turns a world-space bar or label to face the way the main camera looks, after every frame.
class UIBillBoard : public Behaviour {
  SW_TYPE(UIBillBoard)
 public:
  // The transform of the object tagged "MainCamera", found on creation; null when there is none.
  Transform* cam() const;

 protected:
  void onCreate() override;
  void onLateUpdate() override;

 private:
  Ref<GameObject> cam_;
};

}  // namespace sw
