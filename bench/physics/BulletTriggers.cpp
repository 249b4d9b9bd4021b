/*
 * Keeps shapes as objects in a Bullet collision world and counts trigger reports for each step.
 * Adding a shape fills a slot and registers its object, moving it replaces the transform, and a
 * step lets Bullet pair the bodies that the filter admits. With the narrowphase on, touching pairs
 * are stored as serials and compared with those of the step before; without it, a step just counts
 * overlapping bounds.
 */
#include "bench/physics/BulletTriggers.h"

#include <algorithm>

namespace sw {

namespace {
btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
constexpr int kTrigger = 1, kMoving = 2;
}  // namespace

bool BulletTriggers::Filter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  const int fa = oa->getUserIndex2(), fb = ob->getUserIndex2();
  // The trigger and the moving side may be one body: a moving trigger (3) passes against a still
  // solid (0), but a moving solid (2) against a still solid does not.
  return oa->getUserIndex() != ob->getUserIndex() && ((fa | fb) & kTrigger) && ((fa | fb) & kMoving);
}

BulletTriggers::BulletTriggers(bool narrowphase) : narrowphase_(narrowphase) {
  world_.getPairCache()->setOverlapFilterCallback(&filter_);
  world_.setForceUpdateAllAabbs(false);  // still bodies keep their bounds
}

BulletTriggers::~BulletTriggers() {
  // bodies_ is destroyed before world_, being declared after it, so live objects must leave the
  // world while they still exist.
  for (Body& b : bodies_)
    if (b.live) world_.removeCollisionObject(b.object.get());
}

btTransform BulletTriggers::placement(const Shape& s) {
  btTransform t;
  t.setIdentity();
  if (auto* sp = std::get_if<Sphere>(&s)) {
    t.setOrigin(bt(sp->center));
  } else if (auto* bx = std::get_if<OrientedBox>(&s)) {
    t.setOrigin(bt(bx->center));
    t.setRotation(btQuaternion(bx->rotation.x, bx->rotation.y, bx->rotation.z, bx->rotation.w));
  } else {
    const Capsule& c = std::get<Capsule>(s);
    t.setOrigin(bt((c.a + c.b) * 0.5f));
    Vec3 axis = c.b - c.a;
    // Bullet's capsule runs along local Y, so Y is turned onto the axis. A zero-length axis has no
    // direction and keeps the identity rotation.
    if (axis.sqrMagnitude() > 0) t.setRotation(shortestArcQuat(btVector3(0, 1, 0), bt(axis.normalized())));
  }
  return t;
}

std::unique_ptr<btCollisionShape> BulletTriggers::shapeOf(const Shape& s) {
  if (auto* sp = std::get_if<Sphere>(&s)) return std::make_unique<btSphereShape>(sp->radius);
  if (auto* bx = std::get_if<OrientedBox>(&s)) return std::make_unique<btBoxShape>(bt(bx->halfExtents));
  const Capsule& c = std::get<Capsule>(s);
  // Bullet's height excludes the caps: a segment of 1 with radius 0.5 gives a capsule 2 tall.
  return std::make_unique<btCapsuleShape>(c.radius, (c.b - c.a).magnitude());
}

BulletTriggers::Id BulletTriggers::add(const Shape& s, bool trigger, bool moving, uint64_t group,
                                       uint64_t serial) {
  Id id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<Id>(bodies_.size());
    bodies_.emplace_back();
  }
  Body& b = bodies_[id];
  // A slot taken again keeps its object, as a pooled copy keeps its collider.
  if (!b.object) b.object = std::make_unique<btCollisionObject>();
  b.shape = shapeOf(s);
  b.group = group;
  b.serial = serial;
  b.trigger = trigger;
  b.moving = moving;
  b.live = true;
  btCollisionObject& o = *b.object;
  o.setCollisionShape(b.shape.get());
  o.setWorldTransform(placement(s));
  o.setCollisionFlags((trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0) |
                      (moving ? 0 : btCollisionObject::CF_STATIC_OBJECT));
  // The indices must be set before addCollisionObject, because the broadphase can pair the new
  // object, and so call the filter, during that call.
  o.setUserIndex(static_cast<int>(group));
  o.setUserIndex2((trigger ? kTrigger : 0) | (moving ? kMoving : 0));
  o.setUserIndex3(static_cast<int>(id));
  world_.addCollisionObject(&o);
  // Sleeping objects are the ones updateAabbs skips, so a still body's bounds stay as they were
  // when it was added.
  o.forceActivationState(moving ? ACTIVE_TAG : ISLAND_SLEEPING);
  return id;
}

void BulletTriggers::move(Id id, const Shape& s) { bodies_[id].object->setWorldTransform(placement(s)); }

void BulletTriggers::remove(Id id) {
  Body& b = bodies_[id];
  // A second removal must stop here, or the id would enter free_ twice and two later adds would
  // share a slot.
  if (!b.live) return;
  world_.removeCollisionObject(b.object.get());
  b.live = false;
  free_.push_back(id);
}

void BulletTriggers::step() {
  if (!narrowphase_) {
    world_.updateAabbs();
    world_.computeOverlappingPairs();
    events_ = static_cast<size_t>(world_.getPairCache()->getNumOverlappingPairs());
    return;
  }
  world_.performDiscreteCollisionDetection();
  // The previous pairs move to last_, and its old buffer is reused for the new ones.
  last_.swap(touching_);
  touching_.clear();
  const int n = dispatcher_.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    bool touching = false;
    // A manifold can hold points that are still apart, so its existence alone does not mean
    // contact.
    for (int k = 0; k < m->getNumContacts() && !touching; ++k)
      touching = m->getContactPoint(k).getDistance() <= 0;
    if (!touching) continue;
    uint64_t a = bodies_[m->getBody0()->getUserIndex3()].serial,
             b = bodies_[m->getBody1()->getUserIndex3()].serial;
    touching_.push_back({std::min(a, b), std::max(a, b)});
  }
  std::sort(touching_.begin(), touching_.end());
  // Enter and Stay for a new pair, Stay for a lasting one, Leave for one that ended.
  size_t changes = 0;
  // Both lists are sorted, so one merge pass finds the differences. With last_ (1,5), (2,7) and
  // touching_ (2,7), (3,4), one pair ended and one began: 2 changes plus 2 stays make 4 events.
  auto i = touching_.begin(), j = last_.begin();
  while (i != touching_.end() || j != last_.end()) {
    if (j == last_.end() || (i != touching_.end() && *i < *j)) {
      ++changes, ++i;
    } else if (i == touching_.end() || *j < *i) {
      ++changes, ++j;
    } else {
      ++i, ++j;
    }
  }
  events_ = touching_.size() + changes;
}

}  // namespace sw
