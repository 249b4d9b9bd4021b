#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/content/Content.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A 20 x 20 "Ground" plane round the origin, a "Wall" along x = 0 from z = -6 to 6, a surface.
class NavWorld : public ::testing::Test {
 protected:
  World world{nullptr};

  void SetUp() override {
    GameObject& ground = world.createObject("Ground");
    ground.setTag("Ground");
    ground.transform().setLocalScale({20, 1, 20});
    GameObject& wall = world.createObject("Wall");
    wall.setTag("Wall");
    wall.transform().setLocalScale({1, 3, 12});
    NavSurface& surface = world.createObject("Navigation").addComponent<NavSurface>();
    surface.setAreaTag("Ground");
    surface.setObstacleTag("Wall");
  }
  NavAgent& agent(Vec3 at, const char* name = "Enemy") {
    GameObject& g = world.createObject(name);
    g.transform().setPosition(at);
    return g.addComponent<NavAgent>();
  }
  void run(float seconds) {
    for (int f = 0; f < seconds * 60; ++f) world.step(1.0f / 60);
  }
};

}  // namespace

TEST_F(NavWorld, AgentWalksRoundTaggedAndMarkedObstaclesFacingItsWay) {
  // A marked pillar in the gap beyond the wall's north end forces the long way round the south.
  GameObject& pillar = world.createObject("Pillar");
  pillar.transform().setPosition({0, 0, 8});
  pillar.addComponent<NavObstacle>().radius = 2.5f;
  NavAgent& a = agent({-5, 0, 0});
  a.setDestination({5, 0, 0});
  EXPECT_TRUE(a.pathPending());
  world.step(1.0f / 60);
  ASSERT_TRUE(a.hasPath());
  bool wentSouth = false, checkedFacing = false;
  Vec3 lastFwd = a.transform().forward();
  for (int f = 0; f < 60 * 12 && a.remainingDistance() > 0.05f; ++f) {
    world.step(1.0f / 60);
    Vec3 p = a.transform().position();
    wentSouth = wentSouth || p.z < -6;
    EXPECT_TRUE(world.system<Navigation>().grid().walkableAt(p)) << f;
    // Turns no faster than 120 degrees a second.
    Vec3 fwd = a.transform().forward();
    EXPECT_GE(Vec3::dot(fwd, lastFwd), std::cos(2.0f * kDeg2Rad) - 1e-4f) << f;
    lastFwd = fwd;
    if (!checkedFacing && a.remainingDistance() < 2.0f) {
      // Well along the last straight leg it faces the way it walks.
      EXPECT_GT(Vec3::dot(fwd, a.velocity().normalized()), 0.99f);
      checkedFacing = true;
    }
  }
  EXPECT_TRUE(checkedFacing);
  EXPECT_TRUE(wentSouth);
  EXPECT_LT(flat(a.transform().position(), {5, 0, 0}), 0.06f);
}

TEST_F(NavWorld, OffMeshDestinationGoesToTheNearestWalkablePoint) {
  NavAgent& a = agent({-5, 0, 3});
  a.setDestination({0.2f, 0, 3});  // inside the wall, nearer its far (east) face
  run(8);
  EXPECT_NEAR(a.transform().position().x, 1.0f, 0.06f);
  EXPECT_NEAR(a.transform().position().z, 3.0f, 0.06f);
  Vec3 p;
  ASSERT_TRUE(world.system<Navigation>().nearestPoint({30, 0, 0}, p));
  EXPECT_NEAR(p.x, 9.5f, 0.01f);
  std::vector<Vec3> route;
  ASSERT_TRUE(world.system<Navigation>().findPath({-5, 0, 0}, {5, 0, 0}, route));
  EXPECT_GE(route.size(), 3u);  // round the wall
}

TEST_F(NavWorld, StoppedAndZeroVelocityHaltTheAgent) {
  NavAgent& a = agent({-8, 0, -8});
  a.setDestination({-8, 0, 8});
  run(1);
  ASSERT_GT(a.velocity().magnitude(), 3.0f);
  a.setStopped(true);
  a.setVelocity({});
  Vec3 p = a.transform().position();
  run(1);
  EXPECT_EQ(a.transform().position(), p);
  EXPECT_TRUE(a.isStopped());
  a.setStopped(false);
  run(6);
  EXPECT_LT(flat(a.transform().position(), {-8, 0, 8}), 0.06f);
  a.resetPath();
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.remainingDistance(), 0.0f);
}

TEST_F(NavWorld, ReplansWhenTheDestinationMovesAndKeepsAgentsApart) {
  std::vector<NavAgent*> pack;
  for (int i = 0; i < 6; ++i) pack.push_back(&agent({-6, 0, -4.0f + i}));
  for (auto* a : pack) a->setDestination({-6, 0, 8});
  run(1);
  // The hero they chase runs to the far side of the wall.
  for (auto* a : pack) a->setDestination({6, 0, 0});
  run(14);
  for (auto* a : pack) EXPECT_LT(flat(a->transform().position(), {6, 0, 0}), 2.0f);
  float closest = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < pack.size(); ++i)
    for (size_t j = i + 1; j < pack.size(); ++j)
      closest = std::min(closest, flat(pack[i]->transform().position(), pack[j]->transform().position()));
  EXPECT_GT(closest, 0.8f);
}

TEST_F(NavWorld, PausedWorldStandsStillAndTeleportsArePickedUp) {
  NavAgent& a = agent({-8, 0, -8});
  a.setDestination({8, 0, -8});
  run(0.5f);
  Vec3 p = a.transform().position();
  world.setTimeScale(0);
  run(1);
  EXPECT_EQ(a.transform().position(), p);
  world.setTimeScale(1);
  // Game code moves the object: the agent carries on from there.
  a.transform().setPosition({-8, 0, 8});
  run(9);
  EXPECT_LT(flat(a.transform().position(), {8, 0, -8}), 0.06f);
}

TEST_F(NavWorld, NavAreaMarkersAndDisabledAgents) {
  // A raised deck joined to the ground by a marked area; the agent walks onto it at its height.
  GameObject& deck = world.createObject("Deck");
  deck.transform().setPosition({15, 2, 0});
  deck.transform().setLocalScale({2, 1, 2});
  deck.addComponent<NavArea>().size = {5, 1, 3};  // 10 x 6
  world.createObject("Surface");
  NavAgent& a = agent({5, 0, 0});
  a.setDestination({18, 0, 0});
  NavAgent& idle = agent({5, 0, 5});
  idle.setDestination({5, 0, -5});
  idle.setEnabled(false);
  run(5);
  EXPECT_LT(flat(a.transform().position(), {18, 0, 0}), 0.06f);
  EXPECT_FLOAT_EQ(a.transform().position().y, 2.0f);
  EXPECT_EQ(idle.transform().position(), Vec3(5, 0, 5));
  EXPECT_FALSE(idle.hasPath());
}

// Walkers chasing the hero crowd onto him as he walks into the wall; they may shove him along it
// but never into it, nor through it.
TEST_F(NavWorld, ACrowdOnTheHeroDoesNotCarryHimIntoTheWall) {
  GameObject& wall = *world.findByName("Wall");
  wall.transform().setLocalScale({1, 3, 19});
  wall.addComponent<BoxCollider>();  // solid, x from -0.5 to 0.5
  GameObject& hero = world.createObject("Hero");
  hero.transform().setPosition({-3, 0, 0});
  CharacterMover& mover = hero.addComponent<CharacterMover>();
  mover.center = {0, 1, 0};
  hero.addComponent<CapsuleCollider>().center = {0, 1, 0};
  std::vector<NavAgent*> crowd;
  for (int i = 0; i < 6; ++i) {
    NavAgent& a = agent({-8, 0, -2.5f + i});
    a.setSpeed(4);
    a.setAcceleration(40);
    a.gameObject().addComponent<CapsuleCollider>().center = {0, 1, 0};
    crowd.push_back(&a);
  }
  float nearest = -3;
  int pressed = 0;
  for (int f = 0; f < 60 * 8; ++f) {
    for (NavAgent* a : crowd) a->setDestination(hero.transform().position());
    world.step(1.0f / 60);
    // Into the wall and back and forth along it, as a player pressing against it does.
    mover.move(Vec3{0.1f, 0, 0.06f * std::sin(f * 0.05f)});
    Vec3 p = hero.transform().position();
    if (std::fabs(p.z) > 9) break;  // shoved off the end of the wall
    nearest = std::max(nearest, p.x);
    pressed += p.x > -1.05f;
  }
  EXPECT_GT(pressed, 30);             // long enough against the wall with the crowd on him
  EXPECT_LE(nearest, -1.0f + 1e-3f);  // the face at -0.5, less the hero's radius
}

TEST(NavReflection, DesignerFieldsReachTheAgent) {
  const TypeInfo* t = TypeRegistry::find("NavAgent");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->isA(PhysicsBody::staticType()));
  World w(nullptr);
  NavAgent& a = w.createObject("A").addComponent<NavAgent>();
  struct Case {
    const char* field;
    float initial;
  } cases[] = {
      {"speed", 3.5f}, {"acceleration", 8}, {"angularSpeed", 120}, {"stoppingDistance", 0}, {"radius", 0.5f}};
  for (auto& c : cases) {
    const FieldInfo* f = t->findField(c.field);
    ASSERT_NE(f, nullptr) << c.field;
    EXPECT_EQ(*static_cast<float*>(f->address(&static_cast<Behaviour&>(a))), c.initial) << c.field;
  }
  *static_cast<float*>(t->findField("speed")->address(&static_cast<Behaviour&>(a))) = 6;
  EXPECT_EQ(a.speed(), 6.0f);
  for (const char* type : {"NavSurface", "NavArea", "NavObstacle"})
    EXPECT_NE(TypeRegistry::find(type), nullptr);
  ASSERT_NE(TypeRegistry::find("NavSurface")->findField("cellSize"), nullptr);
}

// The surface knows no tag of its own: the level names them, and a tag left empty picks nothing,
// not even objects whose tag is empty.
TEST(NavSurfaceTags, OnlyTheTagsTheLevelNamesAreGathered) {
  World w(nullptr);
  w.createObject("Floor").setTag("Floor");
  GameObject& rock = w.createObject("Rock");
  rock.setTag("Rock");
  rock.transform().setLocalScale({2, 1, 2});
  w.createObject("Blank").setTag("");
  NavSurface& s = w.createObject("Navigation").addComponent<NavSurface>();
  s.rebuild();
  EXPECT_TRUE(s.geometry().areas().empty());
  EXPECT_TRUE(s.geometry().obstacles().empty());
  s.setAreaTag("Floor");
  s.setObstacleTag("Rock");
  s.rebuild();
  EXPECT_EQ(s.geometry().areas().size(), 1u);
  ASSERT_EQ(s.geometry().obstacles().size(), 1u);
  EXPECT_EQ(s.geometry().obstacles()[0].halfSize.x, 1.0f);
}

TEST(NavLevelData, ASceneOfGroundWallsAndAgentsLoadsAndWalks) {
  auto content = Content::fromFiles({{"scenes/Yard.json", R"({"objects": [
    {"name": "Ground", "tag": "Ground", "scale": [20, 1, 20]},
    {"name": "Wall", "tag": "Wall", "scale": [1, 3, 12]},
    {"name": "Pillar", "position": [0, 0, 8], "components": [{"type": "NavObstacle", "radius": 2.5}]},
    {"name": "Navigation", "components": [{"type": "NavSurface", "cellSize": 0.25, "agentRadius": 0.4,
                                             "areaTag": "Ground", "obstacleTag": "Wall"}]},
    {"name": "Enemy", "position": [-5, 0, 0],
     "components": [{"type": "NavAgent", "speed": 5, "acceleration": 20, "radius": 0.4}]}
  ]})"}});
  World w(content.get());
  ASSERT_TRUE(w.loadSceneNow("Yard"));
  NavAgent* a = w.findByName("Enemy")->getComponent<NavAgent>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->speed(), 5.0f);
  EXPECT_EQ(a->angularSpeed(), 120.0f);
  a->setDestination({5, 0, 0});
  w.step(1.0f / 60);
  const NavGrid& grid = w.system<Navigation>().grid();
  EXPECT_EQ(grid.cellSize(), 0.25f);
  EXPECT_FALSE(grid.walkableAt({0, 0, 8}));  // the pillar
  EXPECT_TRUE(grid.walkableAt({0, 0, -6.8f}));
  // Round the south end of the wall (about 17 m) at 5 m/s.
  for (int f = 0; f < 60 * 5; ++f) w.step(1.0f / 60);
  EXPECT_LT(flat(a->transform().position(), {5, 0, 0}), 0.06f);
}
