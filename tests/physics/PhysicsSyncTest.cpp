#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "tests/physics/PhysicsWorldFixture.h"

using namespace sw;

namespace {

// A probe sphere two levels down a hierarchy: base > holder > probe, all at the origin.
struct Chain {
  World* world;
  GameObject* base;
  GameObject* holder;
  GameObject* probe;
  SphereCollider* sphere;
  GameObject* elsewhere;  // a root at the query point, for re-parenting
  GameObject* sibling;    // another child of base, for re-parenting
};

}  // namespace

// Syncs skip colliders that have not changed; every kind of change must still reach the scene,
// whether it is made on the collider's own object, on a parent or on the collider's fields.
TEST_F(PhysicsWorld, EveryChangeAColliderDependsOnReachesTheScene) {
  const Vec3 target{10, 0, 0};
  struct Case {
    const char* name;
    std::function<void(Chain&)> before;  // arranges the chain: the probe is not yet found at the target
    std::function<void(Chain&)> change;  // makes it found there
  } cases[] = {
      {"own position", nullptr, [&](Chain& c) { c.probe->transform().setLocalPosition(target); }},
      {"parent position", nullptr, [&](Chain& c) { c.holder->transform().setPosition(target); }},
      {"grandparent position", nullptr, [&](Chain& c) { c.base->transform().setPosition(target); }},
      {"grandparent rotation",
       [](Chain& c) {
         c.holder->transform().setLocalPosition({-10, 0, 0});
       },
       [](Chain& c) { c.base->transform().rotateWorld(Vec3::up(), 180); }},
      {"grandparent scale", nullptr,
       [](Chain& c) {
         c.base->transform().setLocalScale({21, 21, 21});
       }},
      {"re-parented, keeping the local placement", nullptr,
       [](Chain& c) { c.probe->transform().setParent(&c.elsewhere->transform(), false); }},
      // Straight through the world, as the loader does: no transform is set on the way, and the
      // new chain is as long as the old with the same stamps.
      {"re-parented by the world",
       [&](Chain& c) {
         c.holder->transform().setLocalPosition({-10, 0, 0});
         c.sibling->transform().setLocalPosition(target);
       },
       [](Chain& c) { c.world->reparent(c.probe->transform(), &c.sibling->transform(), false); }},
      {"parent re-parented", nullptr,
       [](Chain& c) { c.holder->transform().setParent(&c.elsewhere->transform(), false); }},
      // Deeper than the chains a collider remembers.
      {"ancestor six levels up",
       [](Chain& c) {
         Transform* below = &c.base->transform();
         for (const char* n : {"a3", "a4", "a5"}) {
           GameObject& up = c.world->createObject(n);
           below->setParent(&up.transform());
           below = &up.transform();
         }
       },
       [&](Chain& c) { c.base->transform().root()->setPosition(target); }},
      {"centre", nullptr, [&](Chain& c) { c.sphere->center = target; }},
      {"radius", nullptr, [](Chain& c) { c.sphere->radius = 11; }},
      {"layer",
       [&](Chain& c) {
         c.probe->transform().setPosition(target);
         c.probe->setLayer(3);
       },
       [](Chain& c) { c.probe->setLayer(0); }},
      {"trigger flag",
       [&](Chain& c) {
         c.probe->transform().setPosition(target);
         c.sphere->isTrigger = true;
       },
       [](Chain& c) { c.sphere->isTrigger = false; }},
  };
  for (const Case& k : cases) {
    World w(nullptr);
    Physics& ph = w.system<Physics>();
    Chain c;
    c.world = &w;
    c.base = &w.createObject("base");
    c.holder = &w.createObject("holder", &c.base->transform());
    c.probe = &w.createObject("probe", &c.holder->transform());
    c.sphere = &c.probe->addComponent<SphereCollider>();
    c.elsewhere = &w.createObject("elsewhere");
    c.elsewhere->transform().setPosition(target);
    c.sibling = &w.createObject("sibling", &c.base->transform());
    if (k.before) k.before(c);
    w.step(Clock::kFixedDeltaTime);
    std::vector<Collider*> found;
    EXPECT_EQ(ph.overlapSphere(target, 0.1f, LayerMask::of(0), found), 0) << k.name;
    k.change(c);
    ph.syncTransforms();
    ASSERT_EQ(ph.overlapSphere(target, 0.1f, LayerMask::of(0), found), 1) << k.name;
    EXPECT_EQ(found[0], c.sphere) << k.name;
    // And the next frame keeps it there.
    w.step(Clock::kFixedDeltaTime);
    EXPECT_EQ(ph.overlapSphere(target, 0.1f, LayerMask::of(0), found), 1) << k.name;
  }
}

// The body a collider belongs to is looked up again when its chain of objects changes: a body
// added later, enabled or disabled, or a collider moved under or out of a body.
TEST_F(PhysicsWorld, AColliderMovesWithTheBodyItBelongsToAsThatChanges) {
  GameObject& pad = object("pad", {0, 0, 0});
  collider<SphereCollider>(pad, true).radius = 2;
  logContacts(pad);
  GameObject& cart = object("cart", {0, 0, 0});
  GameObject& crate = world.createObject("crate", &cart.transform());
  collider<SphereCollider>(crate);
  logContacts(crate);
  GameObject& sled = object("sled", {30, 0, 0});
  V both{"pad:enter crate", "crate:enter pad", "pad:stay crate", "crate:stay pad"};
  V stay{"pad:stay crate", "crate:stay pad"};
  V leave{"pad:leave crate", "crate:leave pad"};

  EXPECT_EQ(step(), V{});  // two still colliders
  KinematicBody& body = cart.addComponent<KinematicBody>();
  EXPECT_EQ(step(), both);
  EXPECT_EQ(step(), stay);
  // The pair stops counting: it is over, and said so.
  body.setEnabled(false);
  EXPECT_EQ(step(), leave);
  body.setEnabled(true);
  EXPECT_EQ(step(), both);
  crate.transform().setParent(nullptr);
  EXPECT_EQ(step(), leave);
  crate.transform().setParent(&cart.transform());
  EXPECT_EQ(step(), both);
  // Under a body-less object on the way to the body: still the cart's.
  GameObject& box = world.createObject("box", &cart.transform());
  crate.transform().setParent(&box.transform());
  EXPECT_EQ(step(), stay);
  // A body of its own, under a parent that is itself moving elsewhere.
  sled.addComponent<KinematicBody>();
  crate.transform().setParent(&sled.transform(), false);
  crate.transform().setLocalPosition({-30, 0, 0});
  EXPECT_EQ(step(), stay);
  sled.getComponent<KinematicBody>()->setEnabled(false);
  EXPECT_EQ(step(), leave);
  crate.addComponent<KinematicBody>();  // the nearest body counts
  EXPECT_EQ(step(), both);
}

// The behaviours that take reports are remembered per collider: one added later, between steps
// or by a report, hears the reports once it has started.
TEST_F(PhysicsWorld, BehavioursAddedToAnObjectTakeReportsToo) {
  class Recruiter : public Behaviour {
   public:
    std::vector<std::string>* log = nullptr;

   protected:
    void onTriggerEnter(Collider&) override { gameObject().addComponent<ContactLog>().log = log; }
  };
  GameObject& pad = object("pad", {0, 0, 0});
  collider<SphereCollider>(pad, true).radius = 2;
  pad.addComponent<Recruiter>().log = &log;
  GameObject& bullet = object("bullet", {0.5f, 0, 0});
  bullet.addComponent<KinematicBody>();
  collider<SphereCollider>(bullet);
  // The recruit joins on the enter and starts with the next frame.
  EXPECT_EQ(step(), V{});
  EXPECT_EQ(step(), V{"pad:stay bullet"});
  logContacts(bullet);
  EXPECT_EQ(step(), (V{"pad:stay bullet", "bullet:stay pad"}));
}

// A collider switched off and on again within a report is a new collider to the reports: none of
// the step's remaining reports are about it, and its contacts start over.
TEST_F(PhysicsWorld, AColliderSwitchedOffAndOnInAReportIsHeardOfNoMoreThatStep) {
  class Flicker : public Behaviour {
   public:
    Collider* zone = nullptr;
    bool armed = false;

   protected:
    void onTriggerStay(Collider&) override {
      if (!armed) return;
      armed = false;
      zone->setEnabled(false);
      zone->setEnabled(true);
    }
  };
  GameObject& a = object("a", {0, 0, 0});
  Collider& zone = collider<SphereCollider>(a, true);
  zone.isTrigger = true;
  Flicker& f = a.addComponent<Flicker>();
  f.zone = &zone;
  logContacts(a);
  GameObject& b = object("b", {0.2f, 0, 0});
  b.addComponent<KinematicBody>();
  collider<CapsuleCollider>(b);
  logContacts(b);
  GameObject& c = object("c", {-0.2f, 0, 0});
  c.addComponent<KinematicBody>();
  collider<SphereCollider>(c);
  logContacts(c);
  EXPECT_EQ(step().size(), 8u);
  f.armed = true;
  // The flicker hears the stay with b first; nothing more about a follows, with b or with c.
  EXPECT_EQ(step(), V{});
  EXPECT_EQ(step(), (V{"a:enter b", "b:enter a", "a:stay b", "b:stay a", "a:enter c", "c:enter a", "a:stay c",
                       "c:stay a"}));
}
