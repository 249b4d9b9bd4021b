#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CapsuleMotion.h"

using namespace sw;

namespace {

constexpr uint64_t kSelf = 99;

class CapsuleMotionTest : public ::testing::Test {
 protected:
  PhysicsScene scene;
  uint64_t serial = 1;

  void solid(Shape s, bool trigger = false) {
    ColliderProxy p;
    p.shape = s;
    p.serial = serial;
    p.group = serial++;
    p.isTrigger = trigger;
    scene.add(p);
  }
  // Upright hero-sized capsule standing at (x, 0, z).
  static Capsule hero(float x, float z) { return Capsule::along({x, 1, z}, Vec3::up(), 2, 0.5f); }
};

}  // namespace

TEST_F(CapsuleMotionTest, SlidesAlongAWallItIsPushedInto) {
  solid(OrientedBox{{0, 1, 5}, {10, 2, 0.5f}, {}});  // wall across z = 4.5 .. 5.5
  Vec3 moved{};
  Capsule c = hero(0, 3.5f);
  for (int i = 0; i < 20; ++i) {  // diagonal pushes into the wall, 0.2 per step
    Vec3 d = CapsuleMotion::move(scene, c, Vec3{0.1f, 0, 0.17f}, kSelf);
    c.a += d;
    c.b += d;
    moved += d;
  }
  EXPECT_NEAR(moved.x, 2.0f, 1e-3f);  // the part along the wall is kept
  EXPECT_NEAR(c.a.z, 4.0f, 1e-3f);    // resting against the wall face
  EXPECT_NEAR(c.a.y, 0.5f, 1e-5f);    // no drift up or down
}

TEST_F(CapsuleMotionTest, LongMovesDoNotTunnelThroughThinWalls) {
  Quat turn = Quat::angleAxis(20, Vec3::up());
  solid(OrientedBox{{0, 1, 5}, {50, 2, 0.05f}, turn});
  solid(Sphere{{0, 1, 2}, 0.3f}, true);  // triggers never block
  Capsule c = hero(0, 0);
  for (float len : {0.4f, 6.0f, 30.0f}) {
    Vec3 d = CapsuleMotion::move(scene, c, {0, 0, len}, kSelf);
    // Signed distance of the capsule axis from the wall's mid plane: still on the near side.
    float side = Vec3::dot(c.a + d - Vec3{0, 0.5f, 5}, turn * Vec3::forward());
    if (len < 1) {
      EXPECT_NEAR(d.z, len, 1e-5f);
    } else {
      EXPECT_NEAR(side, -0.55f, 2e-3f) << len;
      EXPECT_LT(d.x, -0.5f) << len;  // slid along the slanted wall instead of stopping dead
    }
  }
}

TEST_F(CapsuleMotionTest, StopsHeadOnAndIgnoresItsOwnGroup) {
  solid(Capsule::along({0, 1, 3}, Vec3::up(), 2, 0.5f));
  ColliderProxy own;
  own.shape = Sphere{{0, 1, 0.6f}, 0.5f};
  own.serial = 50;
  own.group = kSelf;
  scene.add(own);
  Vec3 d = CapsuleMotion::move(scene, hero(0, 0), {0, 0, 5}, kSelf);
  EXPECT_NEAR(d.z, 2.0f, 1e-3f);
  EXPECT_NEAR(d.x, 0.0f, 1e-5f);
}

// Others pressing on a mover from behind, as a crowd of walkers standing on the hero does, may
// push it along but never into or through a wall: the wall has the last word.
TEST_F(CapsuleMotionTest, PushesFromMovingBodiesStopAtWalls) {
  for (float thickness : {1.0f, 0.2f}) {
    PhysicsScene s;
    ColliderProxy wall;
    wall.shape = OrientedBox{{15 + thickness / 2, 1, 0}, {thickness / 2, 1, 100}, {}};  // face at x = 15
    wall.serial = 1;
    wall.group = 1;
    s.add(wall);
    // Walkers standing deep in the hero from the open side, one right on him.
    const Vec3 offsets[] = {{-0.3f, 0, 0.2f}, {-0.3f, 0, -0.2f}, {0, 0, 0}, {-0.6f, 0, 0}};
    std::vector<uint32_t> crowd;
    for (uint64_t k = 0; k < 4; ++k) {
      ColliderProxy w;
      w.shape = hero(0, 0);
      w.serial = 10 + k;
      w.group = 10 + k;
      w.moving = true;
      crowd.push_back(s.add(w));
    }
    Capsule c = hero(13.5f, 0);
    float farthest = 0;
    for (int i = 0; i < 60; ++i) {
      Vec3 at = c.a - Vec3{0, 0.5f, 0};
      for (size_t k = 0; k < crowd.size(); ++k) s.setShape(crowd[k], hero(at.x + offsets[k].x, at.z + offsets[k].z));
      Vec3 d = CapsuleMotion::move(s, c, {0.1f, 0, 0.03f}, kSelf);
      c.a += d;
      c.b += d;
      farthest = std::max(farthest, c.a.x);
    }
    EXPECT_LE(farthest, 14.5f + 1e-3f) << "wall " << thickness;
    EXPECT_NEAR(c.a.x, 14.5f, 1e-2f) << "wall " << thickness;  // still resting against the face
  }
}

TEST_F(CapsuleMotionTest, AnAbsurdMoveIsCutShortInsteadOfStallingTheFrame) {
  Capsule c = hero(0, 0);
  struct Case {
    Vec3 delta;
    float most;  // farthest it may go: 1024 radii
  } cases[] = {{{0, 0, 1e9f}, 512.0f}, {{0, 0, INFINITY}, 0.0f}, {{NAN, 0, 1}, 0.0f}, {{0, 0, 3}, 3.0f}};
  for (auto& cs : cases) {
    Vec3 d = CapsuleMotion::move(scene, c, cs.delta, kSelf);
    EXPECT_NEAR(d.magnitude(), cs.most, 1e-2f) << cs.delta.z;
  }
}
