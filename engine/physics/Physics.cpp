#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/World.h"

namespace sw {

Physics::Physics(World& w) : Subsystem(w) {}

Physics::~Physics() {
  for (Collider* c : byProxy_)
    if (c) c->physics_ = nullptr;
}

uint64_t Physics::groupOf(const GameObject& bodyObject) { return bodyObject.id(); }

void Physics::add(Collider& c) {
  if (c.physics_) return;
  ColliderProxy p;
  p.shape = c.worldShape();
  p.serial = c.serial();
  p.user = &c;
  uint32_t id = scene_.add(p);
  if (id >= byProxy_.size()) byProxy_.resize(id + 1, nullptr);
  byProxy_[id] = &c;
  c.physics_ = this;
  c.proxy_ = id;
  sync(c);
  fresh_.push_back({id, c.serial()});
}

void Physics::remove(Collider& c) {
  if (c.physics_ != this) return;
  scene_.remove(c.proxy_);
  byProxy_[c.proxy_] = nullptr;
  c.physics_ = nullptr;
}

void Physics::sync(Collider& c) {
  uint32_t id = c.proxy_;
  const GameObject& g = c.gameObject();
  auto* body = g.getComponentInParent<PhysicsBody>();
  bool moving = body && body->enabled();
  scene_.setShape(id, c.worldShape());
  scene_.setLayer(id, g.layer());
  scene_.setTrigger(id, c.isTrigger);
  scene_.setMoving(id, moving);
  scene_.setGroup(id, groupOf(moving ? body->gameObject() : g));
}

void Physics::syncTransforms() {
  for (Collider* c : byProxy_)
    if (c) sync(*c);
  fresh_.clear();
}

void Physics::syncFresh() {
  for (auto [id, serial] : fresh_)
    if (scene_.valid(id) && scene_.proxy(id).serial == serial) sync(*byProxy_[id]);
  fresh_.clear();
}

void Physics::physicsStep(float) {
  syncTransforms();
  scene_.stepTriggers(events_);
  if (events_.empty()) return;
  // Reports may enable or disable colliders and so reuse proxy ids: name each side by serial too.
  std::vector<std::pair<uint64_t, uint64_t>> serials;
  serials.reserve(events_.size());
  for (auto& e : events_) serials.push_back({scene_.proxy(e.a).serial, scene_.proxy(e.b).serial});
  auto events = events_;
  for (size_t i = 0; i < events.size(); ++i) report(events[i], serials[i].first, serials[i].second);
}

void Physics::report(const TriggerEvent& e, uint64_t serialA, uint64_t serialB) {
  auto current = [&](uint32_t id, uint64_t serial) -> Collider* {
    return scene_.valid(id) && scene_.proxy(id).serial == serial ? byProxy_[id] : nullptr;
  };
  Collider* a = current(e.a, serialA);
  Collider* b = current(e.b, serialB);
  if (!a || !b) return;
  for (int s = 0; s < 2; ++s) {
    Collider& other = s == 0 ? *b : *a;
    auto& comps = (s == 0 ? a : b)->gameObject().components();
    // Behaviours added by a report wait for the next step; those that have shown they take no
    // contact reports are passed over.
    size_t n = comps.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* r = comps[i].get();
      if (!r->wantsContacts()) continue;
      switch (e.phase) {
        case TriggerPhase::Enter:
          r->reportTriggerEnter(other);
          break;
        case TriggerPhase::Stay:
          r->reportTriggerStay(other);
          break;
        case TriggerPhase::Leave:
          r->reportTriggerLeave(other);
          break;
      }
      // A report may have switched either collider off: then the pair says no more.
      if (!current(e.a, serialA) || !current(e.b, serialB)) return;
    }
  }
}

int Physics::overlapSphere(Vec3 center, float radius, LayerMask layers, std::vector<Collider*>& out) {
  syncFresh();
  scene_.overlapSphere(center, radius, layers, ids_);
  out.clear();
  for (uint32_t id : ids_) out.push_back(byProxy_[id]);
  return static_cast<int>(out.size());
}

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) {
  return raycast(origin, direction, hit, maxDistance, world().layers().defaultRayLayers());
}

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask layers) {
  syncFresh();
  RaycastResult r;
  if (!scene_.raycast(origin, direction, maxDistance, layers, r)) return false;
  hit.collider = byProxy_[r.proxy];
  hit.point = r.hit.point;
  hit.normal = r.hit.normal;
  hit.distance = r.hit.distance;
  return true;
}

}  // namespace sw
