/*
 * Ties colliders to proxies in the scene, and turns the scene's contacts and query answers back
 * into colliders. A collider's proxy id indexes byProxy_, synced_ and silent_ alike, and may pass
 * to another collider after remove. sync sends the scene what changed, going by what synced_
 * remembers. A step syncs every collider, has the scene find the contacts and then reports them;
 * queries first sync just those in fresh_, so the others are seen where their last sync left them.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/World.h"

namespace sw {

Physics::Physics(World& w) : Subsystem(w) {
  for (int l = 0; l < 32; ++l) scene_.setLayerMeets(l, w.layers().meets(l));
}

Physics::~Physics() {
  // Colliders that outlive this object must not call remove on it from their destructors.
  for (Collider* c : byProxy_)
    if (c) c->physics_ = nullptr;
}

uint64_t Physics::groupOf(const GameObject& bodyObject) { return bodyObject.id(); }

void Physics::add(Collider& c) {
  if (c.physics_) return;
  // In disabled, so that the first sync places it before it enters the broadphase.
  ColliderProxy p;
  p.serial = c.serial();
  p.user = &c;
  p.enabled = false;
  uint32_t id = scene_.add(p);
  if (id >= byProxy_.size()) {
    byProxy_.resize(id + 1, nullptr);
    synced_.resize(id + 1);
    silent_.resize(id + 1, 0);
  }
  byProxy_[id] = &c;
  // Only what the scene now holds counts as seen.
  Synced& s = synced_[id];
  // The id may have served another collider. Were its layer 3 left here and the new collider on
  // layer 3 too, sync would see no change and the scene would keep the proxy's default layer 0.
  // Depth -1 likewise forces a full look at chain and shape.
  s.depth = -1;
  s.body = nullptr;
  s.layer = p.layer;
  s.trigger = p.isTrigger;
  s.moving = p.moving;
  s.continuous = p.continuous;
  s.group = p.group;
  c.physics_ = this;
  c.proxy_ = id;
  sync(c);
  // Comes after sync because enabling restarts the sweep at the present centre; a continuous
  // sphere thus does not sweep in from the default position.
  scene_.setEnabled(id, true);
  fresh_.push_back({id, c.serial()});
}

void Physics::remove(Collider& c) {
  if (c.physics_ != this) return;
  scene_.remove(c.proxy_);
  byProxy_[c.proxy_] = nullptr;
  synced_[c.proxy_].body = nullptr;
  if (reporting_ && !silent_[c.proxy_]) {
    silent_[c.proxy_] = 1;
    silenced_.push_back(c.proxy_);
  }
  c.physics_ = nullptr;
}

namespace {

bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

void Physics::sync(Collider& c) {
  uint32_t id = c.proxy_;
  Synced& s = synced_[id];
  const GameObject& g = c.gameObject();
  // Walk up the chain: the same transforms with the same components keep the body; the same
  // stamps besides keep the placement.
  bool sameChain = s.depth >= 0, placed = true;
  int depth = 0;
  for (const Transform* t = &c.transform(); t && sameChain; t = t->parent(), ++depth) {
    if (depth == s.depth) {
      sameChain = false;
      break;
    }
    const Link& l = s.chain[depth];
    // The stored pointer is only compared, never followed, as its transform may be gone. A new
    // component count may mean a new body or receiver.
    if (l.transform != t || l.components != t->gameObject().components().size()) {
      sameChain = false;
      break;
    }
    if (l.stamp != t->stamp()) placed = false;
  }
  if (sameChain && depth != s.depth) sameChain = false;
  if (!sameChain || !placed) {
    depth = 0;
    // A chain longer than kChain ends with depth -1, which the next sync takes as changed: a
    // collider with four ancestors has five links and is worked out in full each time.
    for (const Transform* t = &c.transform(); t && depth >= 0; t = t->parent())
      if (depth == kChain)
        depth = -1;
      else
        s.chain[depth++] = {t, t->stamp(), static_cast<uint32_t>(t->gameObject().components().size())};
    s.depth = depth;
  }
  if (!sameChain) {
    s.body = g.getComponentInParent<PhysicsBody>();
    listReceivers(id);
  }

  Vec3 size = c.sizeFields();
  // setShape touches the layer even for an equal shape, so skipping it also keeps the layer's
  // version still.
  if (!sameChain || !placed || !same(c.center, s.center) || !same(size, s.size)) {
    scene_.setShape(id, c.worldShape());
    s.center = c.center;
    s.size = size;
  }
  if (g.layer() != s.layer) {
    s.layer = g.layer();
    scene_.setLayer(id, s.layer);
  }
  if (c.isTrigger != s.trigger) {
    s.trigger = c.isTrigger;
    scene_.setTrigger(id, s.trigger);
  }
  bool moving = s.body && s.body->enabled();
  // Under an enabled body the colliders share the group of the body's object; otherwise each
  // object is its own group.
  uint64_t group = groupOf(moving ? s.body->gameObject() : g);
  if (moving != s.moving) {
    s.moving = moving;
    scene_.setMoving(id, moving);
  }
  // setContinuous restarts the sweep, and the new shape is already set above, so switching it on
  // does not sweep from the old place.
  bool continuous = moving && s.body->continuous;
  if (continuous != s.continuous) {
    s.continuous = continuous;
    scene_.setContinuous(id, continuous);
  }
  if (group != s.group) {
    s.group = group;
    scene_.setGroup(id, group);
  }
}

void Physics::syncTransforms() {
  for (Collider* c : byProxy_)
    if (c) sync(*c);
  fresh_.clear();
}

void Physics::syncFresh() {
  // A fresh collider may have gone and its id passed to another, which has an entry of its own;
  // the serial tells them apart.
  for (auto [id, serial] : fresh_)
    if (scene_.valid(id) && scene_.proxy(id).serial == serial) sync(*byProxy_[id]);
  fresh_.clear();
}

void Physics::physicsStep(float) {
  syncTransforms();
  scene_.stepTriggers(events_);
  if (events_.empty()) return;
  // The list is taken out of its member while the reports run, so that nothing they start can
  // write over it.
  std::vector<TriggerEvent> events;
  std::swap(events, events_);
  ++reporting_;
  for (const TriggerEvent& e : events) report(e);
  // A step run from inside a report must not lift the silence, as the outer step may still hold
  // events with those ids.
  if (--reporting_ == 0) {
    for (uint32_t id : silenced_) silent_[id] = 0;
    silenced_.clear();
  }
  // Gives the list's storage back for later steps.
  std::swap(events, events_);
}

void Physics::listReceivers(uint32_t id) {
  Synced& s = synced_[id];
  s.receivers.clear();
  s.listens = 0;
  for (const auto& c : byProxy_[id]->gameObject().components())
    if (c.behaviour->wantsContacts()) {
      s.receivers.push_back(c.behaviour);
      for (uint8_t m : {Behaviour::kTriggerEnter, Behaviour::kTriggerStay, Behaviour::kTriggerLeave})
        if (c.behaviour->usesMoment(m)) s.listens |= m;
    }
}

void Physics::report(const TriggerEvent& e) {
  const uint8_t moment = e.phase == TriggerPhase::Enter  ? Behaviour::kTriggerEnter
                         : e.phase == TriggerPhase::Stay ? Behaviour::kTriggerStay
                                                         : Behaviour::kTriggerLeave;
  // Must come before byProxy_ is read, which is null for a collider an earlier report removed.
  if (!bothCurrent(e)) return;
  for (int side = 0; side < 2; ++side) {
    uint32_t self = side == 0 ? e.a : e.b;
    // The mask joins the moments of all receivers, so one that does not use this moment is still
    // called if another on its object does.
    if (!(synced_[self].listens & moment)) continue;
    Collider& other = *byProxy_[side == 0 ? e.b : e.a];
    // Taken once: receivers that a sync within a report adds to the list are not told of this
    // event.
    const size_t n = synced_[self].receivers.size();
    for (size_t i = 0; i < n; ++i) {
      // Looked up again each time: a report may add colliders and so move the lists.
      Behaviour* r = synced_[self].receivers[i];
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
      if (!bothCurrent(e)) return;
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
  // On a miss hit is left as it was.
  if (!scene_.raycast(origin, direction, maxDistance, layers, r)) return false;
  hit.collider = byProxy_[r.proxy];
  hit.point = r.hit.point;
  hit.normal = r.hit.normal;
  hit.distance = r.hit.distance;
  return true;
}

}  // namespace sw
