/*
 * Turns a ground square's three optional percentages into changes on a tower's own stats. At start
 * the square hides its markers and spawns the effects of its active bonuses. ApplyTo then changes
 * a tower handed to it, taking the radius from BoostedRadius, which can also be asked alone for a
 * radius before there is a tower.
 */
#include "game/towers/ActiveEnviromentSquare.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/towers/TowersDefault.h"

namespace sw {

void ActiveEnviromentSquare::onStart() {
  for (GameObject* marker : {dmgSquare, speedSquare, rangeSquare})
    if (marker) marker->setActive(false);
  const std::pair<bool, const ObjectTemplate*> fx[] = {{activateDamageEnviroment, damageEnviromentFx},
                                                       {activateSpeedEnviroment, speedEnviromentFx},
                                                       {activateRangeEnviroment, rangeEnviromentFx}};
  // An effect needs both its flag and a template. It takes the square's position but the template
  // root's rotation, so turning the square does not turn it.
  for (auto [on, t] : fx)
    if (on && t) world().instantiate(*t, transform().position(), t->root().rotation);
}

// Each bonus is a share of the value the tower has now, so a second call on the same tower
// compounds: damage 50 with 20 becomes 60, then 72. Dividing by -100 makes the speed bonus a cut:
// an interval of 2 with 25 becomes 2 - 0.5 = 1.5.
void ActiveEnviromentSquare::ApplyTo(TowersDefault& tower) const {
  if (activateDamageEnviroment)
    tower.TowerDamage = tower.TowerDamage + (tower.TowerDamage * damageEnviromentMultiplier) / 100;
  // A bonus of 100 or more leaves an interval of 0 or less: the tower acts every frame.
  if (activateSpeedEnviroment)
    tower.ActivateEveryX = tower.ActivateEveryX + (tower.ActivateEveryX * speedEnviromentMultiplier) / -100;
  tower.TowerRadius = BoostedRadius(tower.TowerRadius);
}

// Kept apart from ApplyTo so that the preview ring and the built tower use the same sum: radius 4
// with 25 gives 5.
float ActiveEnviromentSquare::BoostedRadius(float radius) const {
  return activateRangeEnviroment ? radius + (radius * rangeEnviromentMultiplier) / 100 : radius;
}

SW_REGISTER(ActiveEnviromentSquare, Behaviour) {
  t.field("activateDamageEnviroment", &ActiveEnviromentSquare::activateDamageEnviroment);
  t.field("damageEnviromentFx", &ActiveEnviromentSquare::damageEnviromentFx);
  t.field("damageEnviromentMultiplier", &ActiveEnviromentSquare::damageEnviromentMultiplier).range(0, 1000);
  t.field("activateSpeedEnviroment", &ActiveEnviromentSquare::activateSpeedEnviroment);
  t.field("speedEnviromentFx", &ActiveEnviromentSquare::speedEnviromentFx);
  t.field("speedEnviromentMultiplier", &ActiveEnviromentSquare::speedEnviromentMultiplier).range(0, 1000);
  t.field("activateRangeEnviroment", &ActiveEnviromentSquare::activateRangeEnviroment);
  t.field("rangeEnviromentFx", &ActiveEnviromentSquare::rangeEnviromentFx);
  t.field("rangeEnviromentMultiplier", &ActiveEnviromentSquare::rangeEnviromentMultiplier).range(0, 1000);
  t.field("dmgSquare", &ActiveEnviromentSquare::dmgSquare);
  t.field("speedSquare", &ActiveEnviromentSquare::speedSquare);
  t.field("rangeSquare", &ActiveEnviromentSquare::rangeSquare);
}

}  // namespace sw
