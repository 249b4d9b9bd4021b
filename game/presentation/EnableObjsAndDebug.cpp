/*
 * Applies one flag in two settings: OnValidate shows the marker that matches it, while onCreate
 * hides both markers and acts on the object itself.
 */
#include "game/presentation/EnableObjsAndDebug.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFieldTypes.h"

namespace sw {

void EnableObjsAndDebug::onCreate() {
  if (enabledDebugObj) enabledDebugObj->setActive(false);
  if (disbaledDebugObj) disbaledDebugObj->setActive(false);
  // Only ever switches off: with the flag true, the object keeps the active state it already has.
  if (!shouldObjEnableAtStart) gameObject().setActive(false);
}

void EnableObjsAndDebug::OnValidate() {
  if (enabledDebugObj) enabledDebugObj->setActive(shouldObjEnableAtStart);
  if (disbaledDebugObj) disbaledDebugObj->setActive(!shouldObjEnableAtStart);
}

SW_REGISTER(EnableObjsAndDebug, Behaviour) {
  t.field("shouldObjEnableAtStart", &EnableObjsAndDebug::shouldObjEnableAtStart);
  t.field("enabledDebugObj", &EnableObjsAndDebug::enabledDebugObj);
  t.field("disbaledDebugObj", &EnableObjsAndDebug::disbaledDebugObj);
  t.method("OnValidate", &EnableObjsAndDebug::OnValidate);
}

}  // namespace sw
