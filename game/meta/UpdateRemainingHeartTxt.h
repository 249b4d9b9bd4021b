#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class IntVariable;
class TextLabel;

// Shows the heart count each time it is enabled, and again before its first frame, after the
// daily reward of the same scene has had its say.
class UpdateRemainingHeartTxt : public Behaviour {
  SW_TYPE(UpdateRemainingHeartTxt)
 public:
  TextLabel* heartText = nullptr;
  IntVariable* hearts = nullptr;

 protected:
  void onEnable() override;
  void onStart() override { onEnable(); }
};

}  // namespace sw
