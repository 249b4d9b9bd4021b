/*
 * Flies an object to the currency icon in two stages: enabling finds the icon and camera and
 * starts a timed wait, and once shouldObjMove is set, each frame step moves it closer. Arrival
 * raises the event and deactivates the object; enabling it again repeats the whole course.
 */
#include "game/presentation/MoveObjToObj.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/UIRect.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/GameEvent.h"
#include "game/presentation/OnceWarnings.h"

namespace sw {

void MoveObjToObj::onEnable() {
  uiObject = world().findWithTag("UICurrency");
  if (!uiObject) OnceWarnings::warn(world(), "MoveObjToObj: no \"UICurrency\" to fly to; souls stay where they are");
  // Found as the icon is: looking the camera up by its tag each frame walks every object, and a
  // crowd's drops fly at once.
  camera_ = Camera::main(world());
  // The last flight left this true; without the reset, a reused object would set off without
  // waiting.
  shouldObjMove = false;
  startRoutine(WaitBeforeMoving());
}

Routine MoveObjToObj::WaitBeforeMoving() {
  co_await waitSeconds(1.5f);
  shouldObjMove = true;
}

bool MoveObjToObj::iconPoint(Vec3& out) {
  GameObject* icon = uiObject.get();
  if (!icon) return false;
  Camera* cam = camera_.get();
  if (!cam) {
    OnceWarnings::warn(world(), "MoveObjToObj: no \"MainCamera\" to find the currency icon with");
    return false;
  }
  Vec2 screen = world().system<Input>().screenSize();
  Vec3 at = icon->transform().position();
  if (auto* rect = icon->getComponent<UIRect>()) {
    // A UI icon has its place in screen coordinates, so its centre is used with z 0, which makes
    // the depth below 5.
    Vec2 c = rect->screenRect().center();
    at = {c.x, c.y, 0};
  }
  out = cam->screenToWorld({at.x, at.y, at.z + 5}, screen.x, screen.y);
  return true;
}

void MoveObjToObj::onUpdate() {
  if (!shouldObjMove) return;
  Vec3 goal;
  // Worked out anew each frame, so the goal keeps up with a moving camera or icon.
  if (!iconPoint(goal)) return;
  Vec3 p = Vec3::moveTowards(transform().position(), goal, speed * world().deltaTime());
  transform().setPosition(p);
  // Arrival means within 1 unit: at speed 45 a 0.02 second frame covers at most 0.9.
  if (Vec3::distance(p, goal) > 1) return;
  if (updateCurrency) updateCurrency->Raise();
  gameObject().setActive(false);
  if (SFXAudioManager* sfx = SFXAudioManager::instance.get()) sfx->Play("GainSouls");
}

SW_REGISTER(MoveObjToObj, Behaviour) {
  t.field("speed", &MoveObjToObj::speed);
  t.field("updateCurrency", &MoveObjToObj::updateCurrency);
}

}  // namespace sw
