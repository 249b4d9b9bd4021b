#pragma once
#include "engine/content/ResponseList.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class GameEvent;

// Hears its event while enabled and runs its designer-set response each time it is raised.
class GameEventListener : public Behaviour {
  SW_TYPE(GameEventListener)
 public:
  GameEvent* Event = nullptr;
  ResponseList Response;

  void OnEventRaised() { Response.invoke(); }
  // A world torn down runs no disabling steps: the event, which outlives it, must not keep this.
  ~GameEventListener() override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class GameEvent;
  GameEvent* registeredWith_ = nullptr;
};

}  // namespace sw
