/*
 * Runs a list's calls in order, on an asset or a scene object, with either the stored argument or
 * the event's value.
 */
#include "engine/content/ResponseList.h"

#include "engine/content/Asset.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace sw {

void ResponseList::invoke() const {
  // A call may change the list's owner; walk a copy.
  auto copy = calls;
  for (auto& c : copy) run(c, nullptr);
}

void ResponseList::invoke(float value) const {
  CallArg a;
  a.kind = ArgKind::Float;
  a.f = value;
  auto copy = calls;
  for (auto& c : copy) run(c, &a);
}

void ResponseList::run(const Call& c, const CallArg* dyn) const {
  if (!c.method) return;
  // A dynamic call run through the plain invoke() has no event value and falls back to its stored
  // `arg`.
  const CallArg& arg = (c.dynamic && dyn) ? *dyn : c.arg;
  if (c.asset) {
    c.method->call(static_cast<void*>(c.asset), arg);
    return;
  }
  // Checked before `behaviour` is used: that is a plain pointer, while the Ref tells when the
  // object is gone.
  GameObject* obj = c.object.get();
  if (!obj) {
    Log::warning("response call " + c.method->name + ": its target object is gone");
    return;
  }
  if (c.behaviour)
    c.method->call(static_cast<void*>(c.behaviour), arg);
  else
    c.method->call(static_cast<void*>(obj), arg);
}

}  // namespace sw
