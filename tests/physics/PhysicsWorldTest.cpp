/*
 * Runs the physics of a small world end to end: overlap and ray queries, trigger reports, the
 * character mover, and colliders built from level data. Most tests place objects through the
 * PhysicsWorld fixture, then either query physics directly or call step(), which clears the shared
 * log, advances one fixed step and returns the reports of that step. Those reports are compared as
 * whole ordered lists, so a change in delivery order fails a test just as a missing report does.
 * The last two tests use no fixture; they check the type registry and a world made from JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "tests/physics/PhysicsWorldFixture.h"

using namespace sw;

TEST_F(PhysicsWorld, OverlapFindsEachEnemyOnceInCreationOrder) {
  int enemy = world.layers().layer("Enemy");
  // An enemy: a solid body and a wider trigger volume on a child, both on the enemy layer.
  std::vector<GameObject*> enemies;
  // Creation order is e1, e1-volume, e2, e2-volume and so on, which is the order the last query of
  // this test expects back.
  for (const char* n : {"e1", "e2", "e3"}) {
    GameObject& e = object(n, {0, 0, 0}, enemy);
    collider<CapsuleCollider>(e);
    GameObject& volume = world.createObject(std::string(n) + "-volume", &e.transform());
    volume.setLayer(enemy);
    collider<SphereCollider>(volume, true).radius = 3;
    enemies.push_back(&e);
  }
  // Placed after creation, in the opposite order, so that only the serial order can sort them.
  enemies[0]->transform().setPosition({4, 0, 0});
  enemies[1]->transform().setPosition({-4, 0, 0});
  enemies[2]->transform().setPosition({0, 0, 1});
  GameObject& wall = object("wall", {0, 0, 2});
  collider<BoxCollider>(wall).size = {4, 2, 0.5f};
  // A scaled parent carries its child's small sphere out to the query.
  GameObject& holder = object("holder", {20, 0, 0});
  // The child's world x is 20 + 4 * -3 = 8 and its radius 1, so its nearest point to the origin is
  // at 7. The radii 7.1 and 6.9 below fall on either side of that.
  holder.transform().setLocalScale({4, 4, 4});
  GameObject& pickup = world.createObject("pickup", &holder.transform());
  pickup.transform().setLocalPosition({-3, 0, 0});  // lands at x = 8, radius 0.25 * 4 = 1
  collider<SphereCollider>(pickup).radius = 0.25f;
  // The enemies moved after their colliders were added and no step runs in this test, so the new
  // transforms are handed to physics before the first query.
  physics.syncTransforms();

  std::vector<Collider*> found;
  // The wall lies within reach but on another layer, so the mask drops it, and the trigger volumes
  // stay out until setQueriesHitTriggers(true). Each query replaces what found held before.
  EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 4.5f, LayerMask::of(enemy), found), 3);
  EXPECT_EQ(names(found), (V{"e1", "e2", "e3"}));
  physics.overlapSphere({0, 0, 0}, 7.1f, LayerMask::all(), found);
  EXPECT_EQ(names(found), (V{"e1", "e2", "e3", "wall", "pickup"}));
  physics.overlapSphere({0, 0, 0}, 6.9f, LayerMask::all(), found);
  EXPECT_EQ(names(found), (V{"e1", "e2", "e3", "wall"}));
  physics.setQueriesHitTriggers(true);
  physics.overlapSphere({0, 0, 0}, 4.5f, LayerMask::of(enemy), found);
  EXPECT_EQ(names(found), (V{"e1", "e1-volume", "e2", "e2-volume", "e3", "e3-volume"}));
}

// Along the ray from z = 0 lie the hero around the start, glass at 3, a trigger zone at 5 and the
// target at 8. The default mask leaves out the glass, and the zone is passed because it is a
// trigger.
TEST_F(PhysicsWorld, RaysSkipTheirStartAndTheIgnoreRaycastLayer) {
  GameObject& hero = object("hero", {0, 1, 0});
  collider<CapsuleCollider>(hero);
  GameObject& glass = object("glass", {0, 1, 3}, world.layers().layer("Ignore Raycast"));
  collider<BoxCollider>(glass);
  GameObject& zone = object("zone", {0, 1, 5});
  collider<SphereCollider>(zone, true);
  GameObject& target = object("target", {0, 1, 8});
  collider<SphereCollider>(target).radius = 1;

  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({0, 1, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "target");
  // The target's near side is at 8 - 1 = 7, which is also why a reach of 6.5 finds nothing further
  // down.
  EXPECT_NEAR(hit.distance, 7, 1e-4f);
  EXPECT_TRUE(hit.point == Vec3(0, 1, 7));
  ASSERT_TRUE(physics.raycast({0, 1, 0}, {0, 0, 1}, hit, 100, LayerMask::all()));
  EXPECT_EQ(hit.collider->gameObject().name(), "glass");
  EXPECT_FALSE(physics.raycast({0, 1, 0}, {0, 0, 1}, hit, 6.5f));
  // Started outside, the same capsule is hit: the hero was passed over before because the ray
  // began inside it, not because of what it is.
  ASSERT_TRUE(physics.raycast({0, 1, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "hero");
}

TEST_F(PhysicsWorld, TriggersReportForMovingBodiesOnly) {
  // Two still objects overlapping: a trigger pad and a crate. They never report.
  GameObject& pad = object("pad", {0, 0, 0});
  // The pad spans x from -1 to 1. With radius 0.25 the bullet at -3 ends at -2.75 and misses it,
  // while at -1 it reaches -0.75 and is in.
  collider<BoxCollider>(pad, true).size = {2, 1, 2};
  logContacts(pad);
  GameObject& crate = object("crate", {0.5f, 0, 0});
  collider<SphereCollider>(crate);
  logContacts(crate);
  // A bullet moved by game code, with a trigger sphere.
  GameObject& bullet = object("bullet", {-5, 0, 0});
  bullet.addComponent<KinematicBody>();
  collider<SphereCollider>(bullet, true).radius = 0.25f;
  logContacts(bullet);

  EXPECT_EQ(step(), V{});
  bullet.transform().setPosition({-3, 0, 0});
  EXPECT_EQ(step(), V{});
  bullet.transform().setPosition({-1, 0, 0});  // into the pad only
  // Enter and stay on the same step, each told to both sides, the older collider first.
  EXPECT_EQ(step(), (V{"pad:enter bullet", "bullet:enter pad", "pad:stay bullet", "bullet:stay pad"}));
  bullet.transform().setPosition({0.2f, 0, 0});  // still in the pad, and into the crate
  EXPECT_EQ(step(), (V{"pad:stay bullet", "bullet:stay pad", "crate:enter bullet", "bullet:enter crate",
                       "crate:stay bullet", "bullet:stay crate"}));
  bullet.transform().setPosition({5, 0, 0});
  // The step that ends a contact reports leave without a stay, and the step after it is silent.
  EXPECT_EQ(step(), (V{"pad:leave bullet", "bullet:leave pad", "crate:leave bullet", "bullet:leave crate"}));
  EXPECT_EQ(step(), V{});
}

TEST_F(PhysicsWorld, DeactivationAndDisablingEndContactsSilently) {
  GameObject& pickup = object("pickup", {0, 0, 0});
  SphereCollider& pickupZone = collider<SphereCollider>(pickup, true);
  logContacts(pickup);
  GameObject& hero = object("hero", {0.5f, 0, 0});
  hero.addComponent<CharacterMover>();
  collider<CapsuleCollider>(hero);
  logContacts(hero);

  // Enter and stay arrive on the first step, each told to both sides, which makes four. From the
  // second step on only the two stays remain.
  EXPECT_EQ(step().size(), 4u);
  EXPECT_EQ(step(), (V{"pickup:stay hero", "hero:stay pickup"}));
  // Deactivating takes the collider out of physics, and the contact is dropped without a leave.
  // Code that counts enters against leaves must allow for that.
  pickup.setActive(false);
  EXPECT_EQ(step(), V{});
  EXPECT_FALSE(pickupZone.registered());
  pickup.setActive(true);
  // The old contact was forgotten, so the same overlap begins again with an enter.
  EXPECT_EQ(step(), (V{"pickup:enter hero", "hero:enter pickup", "pickup:stay hero", "hero:stay pickup"}));
  pickupZone.setEnabled(false);
  EXPECT_EQ(step(), V{});
  pickupZone.setEnabled(true);
  // The zone is back and still overlaps the hero, but with the mover disabled neither side is a
  // moving body, so no contact starts.
  hero.getComponent<CharacterMover>()->setEnabled(false);  // no longer moving by physics
  EXPECT_EQ(step(), V{});
}

// A contact broken off during the reports gets no further report in that step.
TEST_F(PhysicsWorld, ReportsStopForAColliderDisabledMidStep) {
  class Shutter : public Behaviour {
   public:
    Collider* zone = nullptr;
    int stays = 0;

   protected:
    void onTriggerStay(Collider&) override {
      ++stays;
      zone->setEnabled(false);
    }
  };
  GameObject& a = object("a", {0, 0, 0});
  Collider& zone = collider<SphereCollider>(a, true);
  // Added before the log on purpose: components on one object hear a report in the order they were
  // added, so the Shutter disables the zone before the log's turn.
  Shutter& s = a.addComponent<Shutter>();
  s.zone = &zone;
  logContacts(a);
  GameObject& b = object("b", {0.2f, 0, 0});
  b.addComponent<KinematicBody>();
  collider<SphereCollider>(b);
  logContacts(b);
  // The shutter on a hears the stay before a's log does; neither a's log nor b hear it.
  EXPECT_EQ(step(), (V{"a:enter b", "b:enter a"}));
  EXPECT_EQ(s.stays, 1);
}

TEST_F(PhysicsWorld, MoverSlidesAlongAWallAndIgnoresItsOwnColliders) {
  GameObject& wall = object("wall", {0, 1, 3});
  collider<BoxCollider>(wall).size = {20, 2, 1};  // face at z = 2.5
  GameObject& hero = object("hero", {0, 0, 0});
  CharacterMover& mover = hero.addComponent<CharacterMover>();
  mover.center = {0, 1, 0};
  collider<CapsuleCollider>(hero).center = {0, 1, 0};
  GameObject& shield = world.createObject("shield", &hero.transform());
  // The shield sits in front of the hero, in the direction of travel. If the mover counted its own
  // child's collider, it would be held up before reaching the wall.
  shield.transform().setLocalPosition({0, 1, 0.8f});
  collider<SphereCollider>(shield);
  world.step(Clock::kFixedDeltaTime);

  Vec3 total;
  // The moves ask for 30 * 0.2 = 6 along both x and z. The wall stops z at 2.0, half a unit short
  // of its face, while x still gets its full 6.
  for (int i = 0; i < 30; ++i) total += mover.move({0.2f, 0, 0.2f});
  EXPECT_NEAR(hero.transform().position().z, 2.0f, 1e-3f);
  EXPECT_NEAR(hero.transform().position().x, 6.0f, 1e-3f);
  // The hero started at the origin, so the sum equals its position only if move() returns the
  // distance really travelled rather than the one asked for.
  EXPECT_TRUE(total == hero.transform().position());
}

// Fields are listed per type without the inherited ones: SphereCollider has just radius, though
// its base brings isTrigger and center. Their order matters too, since they are compared by index.
TEST(PhysicsTypes, ComponentsAreRegisteredWithTheirFields) {
  struct Case {
    const char* type;
    const char* base;
    std::vector<const char*> fields;
  } cases[] = {
      {"Collider", "Behaviour", {"isTrigger", "center"}},
      {"SphereCollider", "Collider", {"radius"}},
      {"BoxCollider", "Collider", {"size"}},
      {"CapsuleCollider", "Collider", {"radius", "height"}},
      {"PhysicsBody", "Behaviour", {}},
      {"CharacterMover", "PhysicsBody", {"radius", "height", "center"}},
      {"KinematicBody", "PhysicsBody", {"continuous"}},
  };
  for (auto& c : cases) {
    const TypeInfo* t = TypeRegistry::find(c.type);
    ASSERT_NE(t, nullptr) << c.type;
    ASSERT_NE(t->base, nullptr) << c.type;
    EXPECT_EQ(t->base->name, c.base) << c.type;
    // Asserted before the loop, which indexes both lists by the same i.
    ASSERT_EQ(t->fields.size(), c.fields.size()) << c.type;
    for (size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(t->fields[i].name, c.fields[i]) << c.type;
  }
  EXPECT_FALSE(TypeRegistry::find("Collider")->create);  // abstract: level data names a shape
}

TEST(PhysicsTypes, LevelDataConfiguresColliders) {
  auto content = Content::fromFiles({{"project.json", R"({"layers": {"10": "Enemy"}})"}, {"templates/Grunt.json", R"({
    "name": "Grunt", "layer": "Enemy",
    "components": [{"type": "KinematicBody"},
                   {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}],
    "children": [{"name": "Aggro", "layer": "Enemy",
                  "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 6}]}]
  })"}});
  // The world keeps a plain pointer to the content, so content is declared first and destroyed
  // last.
  World world(content.get());
  Physics& physics = world.system<Physics>();
  GameObject& g = world.instantiate(*content->findTemplate("Grunt"), {10, 0, 0}, Quat::identity());
  std::vector<Collider*> found;
  // The capsule spans y from 0 to 1.8 with its upper cap centred at y = 1.4. This probe is
  // sqrt(0.3² + 0.35²) = 0.46 from that centre, under the summed radii of 0.5.
  physics.overlapSphere({10.3f, 1.75f, 0}, 0.1f, LayerMask::all(), found);  // just inside the cap
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], g.getComponent<CapsuleCollider>());
  // Now the distance is sqrt(0.3² + 0.45²) = 0.54, a miss, although the probe still reaches into
  // the capsule's bounding box. The rounded shape decides, not its bounds.
  physics.overlapSphere({10.3f, 1.85f, 0}, 0.1f, LayerMask::all(), found);
  EXPECT_TRUE(found.empty());
  physics.setQueriesHitTriggers(true);
  // The Aggro sphere reaches from x = 10 to 16, while the body ends at 10.4, so the child's
  // trigger is the one collider here.
  physics.overlapSphere({15.5f, 0, 0}, 0.1f, LayerMask::of(world.layers().layer("Enemy")), found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject().name(), "Aggro");
}
