#include "game/enemies/EnemyMove.h"

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/core/FloatVariable.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

namespace {
// Towers farther than this (in the x-y measure) are never chosen.
constexpr float kTowerSearchLimit = 500;
constexpr float kDecisionInterval = 0.5f;
}  // namespace

void EnemyMove::onCreate() {
  PlayerMask = world().layers().mask({"Player"});
  TowerLayerMask = world().layers().mask({"Tower"});
}

void EnemyMove::onEnable() {
  player = world().findWithTag("Player");
  targetDestination = player.get();
  _slowDebuff = false;
  if (slowEffect) slowEffect->setActive(false);
  SetEnemyMoveSpeed(MyMoveSpeed);
  // Only ever through the repeating call: a copy that the pool enables and at once disables again
  // has its call cancelled before it runs, so it carries no decision (and no lock) from where the
  // pool made it into its first life.
  invokeRepeating("CheckForObjectsInRadius", 0, kDecisionInterval);
}

void EnemyMove::onStart() {
  GetNavComponent();
  // The enabling step before the first frame ran without an agent; give it the enemy's speed now
  // rather than leaving the agent's own speed for the whole first life.
  if (navigationAgent)
    SetEnemyMoveSpeed(_slowDebuff && _slowAmount > 0 ? MyMoveSpeed / _slowAmount : MyMoveSpeed);
}

void EnemyMove::onUpdate() {
  if (_slowDebuff) SlowDebuff();
  Move();
  float dt = world().deltaTime();
  if (playerHasAggro) {
    playerAggroTimer += dt;
    if (playerAggroTimer >= playerAggroTime) playerHasAggro = false;
  }
  if (towerHasAggro) {
    towerAggroTimer += dt;
    if (towerAggroTimer >= towerAggroTime) towerHasAggro = false;
  }
}

void EnemyMove::onDisable() { cancelInvoke(); }

void EnemyMove::Move() {
  // Without a target the agent keeps walking to the last destination it was given.
  if (!navigationAgent) return;
  if (GameObject* t = targetDestination.get()) navigationAgent->setDestination(t->transform().position());
}

void EnemyMove::SetEnemyMoveSpeed(float enemyMoveSpeed) {
  if (navigationAgent) navigationAgent->setSpeed(enemyMoveSpeed);
}

float EnemyMove::GetEnemyMoveSpeed() const { return navigationAgent ? navigationAgent->speed() : 0; }

void EnemyMove::SetSlowDebuffTrue(float slowAmount, float slowDuration) {
  // A divisor of zero or less would give an infinite or backwards speed: not a slow at all.
  if (!(slowAmount > 0)) return;
  _slowTowerDuration = slowDuration;
  _slowAmount = slowAmount;
  // Always from the enemy's own speed, so a renewal replaces the slow instead of compounding it.
  SetEnemyMoveSpeed(MyMoveSpeed / slowAmount);
  _slowDebuff = true;
  _slowDurationTimer = 0;
}

void EnemyMove::SlowDebuff() {
  if (slowEffect) slowEffect->setActive(true);
  _slowDurationTimer += world().deltaTime();
  if (_slowDurationTimer > _slowTowerDuration) {
    SetEnemyMoveSpeed(MyMoveSpeed);
    _slowDurationTimer = 0;
    _slowDebuff = false;
    if (slowEffect) slowEffect->setActive(false);
  }
}

void EnemyMove::LookTowards() {
  GameObject* t = targetDestination.get();
  if (!t) return;
  Vec3 to = t->transform().position() - transform().position();
  to.y = 0;
  // Standing on the target gives no direction to face; keep the current one.
  if (to.sqrMagnitude() == 0.0f) return;
  Quat look = Quat::lookRotation(to);
  transform().setRotation(Quat::slerp(transform().rotation(), look, world().deltaTime() * LookTowardsSpeed));
}

void EnemyMove::GetNavComponent() {
  if (auto* a = getComponent<NavAgent>()) navigationAgent = a;
}

void EnemyMove::CheckForObjectsInRadius() {
  // A running lock keeps the current target whatever the search would find.
  bool locked = (playerHasAggro && playerAggroTimer < playerAggroTime) ||
                (towerHasAggro && towerAggroTimer < towerAggroTime);
  if (locked) return;

  float radius = EnemyDetectionRange ? EnemyDetectionRange->Value : 0;
  Vec3 me = transform().position();
  world().system<Physics>().overlapSphere(me, radius, TowerLayerMask | PlayerMask, found_);
  if (found_.empty()) {
    targetDestination = player.get();
    return;
  }

  // In the query's order (collider creation order): the hero wins wherever it stands in the list;
  // among towers the nearest in x and y wins, the earlier one on a tie.
  float best = kTowerSearchLimit;
  GameObject* nearest = nullptr;
  for (Collider* c : found_) {
    GameObject& obj = c->gameObject();
    if (obj.compareTag("Player")) {
      targetDestination = &obj;
      towerAggroTimer = 0;
      playerHasAggro = true;
      return;
    }
    Vec3 p = obj.transform().position();
    float dx = me.x - p.x, dy = me.y - p.y;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d < best) {
      best = d;
      nearest = &obj;
    }
  }
  targetDestination = nearest;
  playerAggroTimer = 0;
  towerHasAggro = true;
}

SW_REGISTER(EnemyMove, Behaviour) {
  t.field("navigationAgent", &EnemyMove::navigationAgent);
  t.field("MyMoveSpeed", &EnemyMove::MyMoveSpeed).range(0, ranges::kSpeed);
  t.field("LookTowardsSpeed", &EnemyMove::LookTowardsSpeed).range(0, ranges::kSpeed);
  t.field("slowEffect", &EnemyMove::slowEffect);
  t.field("EnemyDetectionRange", &EnemyMove::EnemyDetectionRange).range(0, ranges::kExtent);
  t.field("playerAggroTime", &EnemyMove::playerAggroTime).range(0, ranges::kDuration);
  t.field("towerAggroTime", &EnemyMove::towerAggroTime).range(0, ranges::kDuration);
  t.field("anim", &EnemyMove::anim);
  t.method("CheckForObjectsInRadius", &EnemyMove::CheckForObjectsInRadius);
  t.method("SetEnemyMoveSpeed", &EnemyMove::SetEnemyMoveSpeed);
  t.method("LookTowards", &EnemyMove::LookTowards);
  t.method("GetNavComponent", &EnemyMove::GetNavComponent);
}

}  // namespace sw
