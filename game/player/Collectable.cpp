/*
 * The touch step for pickups: it checks its assets, then the toucher's tag, and only then adds the
 * worth, raises the event and switches the collectable off.
 */
#include "game/player/Collectable.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Behaviour.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/core/StringVariable.h"

namespace sw {

void collectOnTouch(Behaviour& self, const Collider& other, const StringVariable* tag, FloatVariable* into,
                    const FloatVariable* worth, GameEvent* collected) {
  if (!tag || !into || !worth) {
    Log::error(std::string(self.type().name) + " on " + self.gameObject().name() + ": no tag, total or worth");
    return;
  }
  if (!other.gameObject().compareTag(tag->Value)) return;
  into->RuntimeValue += worth->RuntimeValue;
  // Raised after the total has grown, so that listeners read the new amount.
  if (collected) collected->Raise();
  self.gameObject().setActive(false);
}

}  // namespace sw
