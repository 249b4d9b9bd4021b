#pragma once
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Ref.h"

namespace sw {

class GameObject;
class Behaviour;
class Asset;

// A designer-set, ordered list of calls: each names a target (a scene object's behaviour, the
// object itself, or a data asset), one of its operations registered by name and, where the
// operation takes one, a fixed argument. Used for game-event responses and button clicks.
class ResponseList {
 public:
  struct Call {
    Ref<GameObject> object;          // scene target (when asset is null)
    Behaviour* behaviour = nullptr;  // the component on `object`, or null to call the object itself
    Asset* asset = nullptr;
    const MethodInfo* method = nullptr;
    CallArg arg;
    bool dynamic = false;  // takes the event's own value instead of `arg`
  };

  std::vector<Call> calls;

  bool empty() const { return calls.empty(); }
  void invoke() const;
  // For events that carry a value (a slider's new value): dynamic calls receive it.
  void invoke(float value) const;

 private:
  void run(const Call& c, const CallArg* dyn) const;
};

}  // namespace sw
