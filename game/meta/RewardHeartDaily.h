#pragma once
#include "engine/app/LocalDateTime.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class IntVariable;

// A heart for a player who has none left, once a full day has passed since the last check.
class RewardHeartDaily : public Behaviour {
  SW_TYPE(RewardHeartDaily)
 public:
  IntVariable* hearts = nullptr;
  LocalDateTime dateLastHeartGiven;

 protected:
  void onStart() override;
};

}  // namespace sw
