#include "game/presentation/SetObjUnActiveAfterX.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace sw {

void SetObjUnActiveAfterX::SetUnActive() {
  gameObject().setActive(false);
  cancelInvoke();
}

SW_REGISTER(SetObjUnActiveAfterX, Behaviour) {
  t.field("ObjectLife", &SetObjUnActiveAfterX::ObjectLife);
  t.method("SetUnActive", &SetObjUnActiveAfterX::SetUnActive);
}

}  // namespace sw
