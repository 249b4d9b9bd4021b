#pragma once

namespace sw {

class Behaviour;
class Collider;
class StringVariable;
class FloatVariable;
class GameEvent;

// The collect step both pickups share: a collider of the named tag adds `worth` to `into`, the
// event is raised and the collectable puts itself away, once per activation.
void collectOnTouch(Behaviour& self, const Collider& other, const StringVariable* tag, FloatVariable* into,
                    const FloatVariable* worth, GameEvent* collected);

}  // namespace sw
