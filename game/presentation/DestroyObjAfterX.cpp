/*
 * Supplies the target of the delayed call: DestroyObj, registered under the name that onEnable
 * schedules, destroys the whole object, not just this behaviour.
 */
#include "game/presentation/DestroyObjAfterX.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

void DestroyObjAfterX::DestroyObj() { world().destroy(gameObject()); }

SW_REGISTER(DestroyObjAfterX, Behaviour) {
  t.field("ObjectLife", &DestroyObjAfterX::ObjectLife).range(0, ranges::kDuration);
  t.method("DestroyObj", &DestroyObjAfterX::DestroyObj);
}

}  // namespace sw
