#pragma once
#include <vector>

#include "engine/content/Asset.h"

namespace sw {

class GameEventListener;

// Something that happened. Raising it runs the response of every enabled listener.
class GameEvent : public Asset {
  SW_TYPE(GameEvent)
 public:
  // Most recently registered listener first; the pass goes by position (see the .cpp).
  void Raise();
  void RegisterListener(GameEventListener* listener);
  void UnregisterListener(GameEventListener* listener);
  // Its listeners, whichever goes first, no longer point at each other.
  ~GameEvent() override;

  const std::vector<GameEventListener*>& listeners() const { return eventListeners; }
  int timesRaised() const { return raised_; }
  void onAfterLoad() override { eventListeners.clear(); }

 private:
  std::vector<GameEventListener*> eventListeners;
  int raised_ = 0;
};

}  // namespace sw
