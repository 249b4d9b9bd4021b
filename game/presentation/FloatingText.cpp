/*
 * Shows a number at a given place in two ways that share the label lookup and the player's number
 * format: one borrows a pooled object, the other instantiates a template. The pooled way keeps a
 * fixed order: make room, request, place, write, activate.
 */
#include "game/presentation/FloatingText.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "game/level/ObjectPooler.h"
#include "game/presentation/FloatingTextQueue.h"
#include "game/presentation/PlayerNumber.h"

namespace sw {

namespace {
// Looks no further than the first child. On null the callers skip the text and colour but still
// show the object.
TextLabel* labelOf(GameObject& obj) {
  Transform* first = obj.transform().child(0);
  TextLabel* label = first ? first->gameObject().getComponent<TextLabel>() : nullptr;
  if (!label) Log::error("floating text " + obj.name() + " has no text label on its first child");
  return label;
}
}  // namespace

void FloatingText::showPooled(float damage, const Transform& at, const std::string& type, Color32 color) {
  // At the cap the oldest number gives way before the pool is asked, so the pool need not grow.
  if (auto* shown = FloatingTextQueue::ofPool(false)) shown->makeRoom();
  GameObject* obj = ObjectPooler::Request(kPool);
  if (!obj) return;
  obj->transform().setPosition(at.position());
  obj->transform().setRotation(Quat::identity());
  if (TextLabel* label = labelOf(*obj)) {
    label->text.assign(type);  // built in place: no string between
    label->text += playerNumber(obj->world(), damage);
    label->color = color.toColor();
  }
  // Comes last so that place and text are set before enabling, which is also when a
  // FloatingTextLimit joins the queue.
  obj->setActive(true);
}

void FloatingText::showFromTemplate(World& world, const ObjectTemplate* tpl, float damage,
                                    const Transform& at, Color color) {
  if (!tpl) {
    Log::error("floating text: no template to show " + numberText(damage) + " with");
    return;
  }
  GameObject& obj = world.instantiate(*tpl, at.position(), Quat::identity());
  if (TextLabel* label = labelOf(obj)) {
    label->text = "-" + playerNumber(world, damage);
    label->color = color;
  }
}

}  // namespace sw
