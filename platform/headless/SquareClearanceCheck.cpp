#include "platform/headless/SquareClearanceCheck.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Overlap.h"
#include "engine/physics/PhysicsBody.h"
#include "game/towers/SetAreaUnbuildable.h"
#include "platform/headless/BuiltTrees.h"

namespace sw {

namespace {

// How high above a square a tower's body reaches.
constexpr float kTowerHeight = 3;
// Edges that only touch, a wall along a square or a neighbour, leave the square clear.
constexpr float kEdgeSlack = 0.01f;

// Built objects are not alive yet, so whether one will be active is read from the data.
bool activeInData(const GameObject& g) {
  for (const Transform* t = &g.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

const Collider* solidCollider(const GameObject& g) {
  for (const auto& e : g.components()) {
    if (!e.type->isA(Collider::staticType())) continue;
    const auto& c = static_cast<const Collider&>(*e.behaviour);
    if (c.enabled() && !c.isTrigger) return &c;
  }
  return nullptr;
}

bool buildable(const GameObject& g) {
  if (!activeInData(g) || !g.compareTag("Ground") || !solidCollider(g)) return false;
  const auto* area = g.getComponent<SetAreaUnbuildable>();
  return area && !area->_hasAreaBeenBuiltOn;
}

// The space a tower built on the square takes: the square's footprint, from its top upwards.
OrientedBox towerSpace(const Collider& square) {
  Shape s = square.worldShape();
  OrientedBox b;
  if (auto* box = std::get_if<OrientedBox>(&s)) {
    b = *box;
  } else {
    Aabb a = boundsOf(s);
    b.center = (a.min + a.max) * 0.5f;
    b.halfExtents = (a.max - a.min) * 0.5f;
  }
  Vec3 top = b.center + b.axis(1) * b.halfExtents.y;
  b.halfExtents = {std::max(0.0f, b.halfExtents.x - kEdgeSlack), kTowerHeight / 2,
                   std::max(0.0f, b.halfExtents.z - kEdgeSlack)};
  b.center = top + b.axis(1) * (kTowerHeight / 2 + kEdgeSlack);
  return b;
}

bool isWithin(const GameObject& g, const GameObject& root) {
  for (const Transform* t = &g.transform(); t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}

}  // namespace

std::vector<std::string> SquareClearanceCheck::warnings(Content& content) {
  std::vector<std::string> out;
  BuiltTrees::forEachScene(content, [&](const std::vector<GameObject*>& objects, const std::string& where) {
    for (const GameObject* square : objects) {
      if (!buildable(*square)) continue;
      const OrientedBox space = towerSpace(*solidCollider(*square));
      for (const GameObject* other : objects) {
        if (!activeInData(*other) || other->compareTag("Ground") || isWithin(*other, *square)) continue;
        if (other->getComponentInParent<PhysicsBody>()) continue;
        for (const auto& e : other->components()) {
          if (!e.type->isA(Collider::staticType())) continue;
          const auto& c = static_cast<const Collider&>(*e.behaviour);
          if (!c.enabled() || c.isTrigger || !overlaps(space, c.worldShape())) continue;
          out.push_back(where + ", object " + BuiltTrees::path(*square) + ": a tower built here would stand in " +
                        BuiltTrees::path(*other) +
                        "; mark the square built on (_hasAreaBeenBuiltOn) or move one of them");
          break;
        }
      }
    }
  });
  return out;
}

}  // namespace sw
