#include "game/presentation/DestroyObjAfterX.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"

namespace sw {

void DestroyObjAfterX::DestroyObj() { world().destroy(gameObject()); }

SW_REGISTER(DestroyObjAfterX, Behaviour) {
  t.field("ObjectLife", &DestroyObjAfterX::ObjectLife);
  t.method("DestroyObj", &DestroyObjAfterX::DestroyObj);
}

}  // namespace sw
