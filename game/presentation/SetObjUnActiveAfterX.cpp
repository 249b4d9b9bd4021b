/*
 * Switches an object off when its time runs out or when SetUnActive is called earlier. The
 * header's invoke names the method by string, so the name registered here must match it.
 */
#include "game/presentation/SetObjUnActiveAfterX.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

void SetObjUnActiveAfterX::SetUnActive() {
  gameObject().setActive(false);
  cancelInvoke();
}

SW_REGISTER(SetObjUnActiveAfterX, Behaviour) {
  t.field("ObjectLife", &SetObjUnActiveAfterX::ObjectLife).range(0, ranges::kDuration);
  t.method("SetUnActive", &SetObjUnActiveAfterX::SetUnActive);
}

}  // namespace sw
