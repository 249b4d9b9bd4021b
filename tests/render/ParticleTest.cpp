#include <gtest/gtest.h>

#include "engine/render/ParticleEmitter.h"
#include "engine/render/Particles.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

// Frames of a fixed 0.1 s stand in for the clock.
struct ParticleTest : ::testing::Test {
  World world{nullptr, 42};
  GameObject& obj = world.createObject("Fx");

  ParticleEmitter& emitter(void (*setup)(ParticleEmitter&)) {
    auto e = std::make_unique<ParticleEmitter>();
    setup(*e);
    return static_cast<ParticleEmitter&>(obj.addComponent(std::move(e)));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(0.1f);
  }
};

TEST_F(ParticleTest, RateFillsUpToLifetimeTimesRate) {
  auto& e = emitter([](ParticleEmitter& p) {
    p.rate = 10;
    p.lifetime = 1;
  });
  frames(1);
  EXPECT_EQ(e.particleCount(), 1);
  frames(4);
  EXPECT_EQ(e.particleCount(), 5);
  frames(5);
  EXPECT_EQ(e.particleCount(), 10);
  frames(7);
  EXPECT_EQ(e.particleCount(), 10);  // as many die as are born
  e.stop();
  frames(5);
  EXPECT_EQ(e.particleCount(), 5);  // the live ones run out
  frames(5);
  EXPECT_EQ(e.particleCount(), 0);
  EXPECT_FALSE(e.isAlive());
  EXPECT_TRUE(obj.activeSelf());  // looping effects take no done action
}

TEST_F(ParticleTest, FractionalRatesCarryOverAndTheCapHolds) {
  auto& e = emitter([](ParticleEmitter& p) {
    p.rate = 4;  // 0.4 a frame
    p.lifetime = 10;
  });
  frames(5);
  EXPECT_EQ(e.particleCount(), 2);
  e.maxParticles = 3;
  e.emit(10);
  EXPECT_EQ(e.particleCount(), 3);
}

TEST_F(ParticleTest, BurstsComeAtTheStartOfEveryCycle) {
  auto& e = emitter([](ParticleEmitter& p) {
    p.rate = 0;
    p.burst = 6;
    p.duration = 0.5f;
    p.lifetime = 10;
  });
  frames(1);
  EXPECT_EQ(e.particleCount(), 6);
  frames(4);
  EXPECT_EQ(e.particleCount(), 6);
  frames(1);
  EXPECT_EQ(e.particleCount(), 12);
}

TEST_F(ParticleTest, OneShotEffectsTakeTheirDoneActionWhenTheLastParticleGoes) {
  for (WhenEffectDone done : {WhenEffectDone::Deactivate, WhenEffectDone::Destroy}) {
    World w{nullptr, 3};
    GameObject& fx = w.createObject("Hit");
    auto& e = fx.addComponent<ParticleEmitter>();
    e.looping = false;
    e.duration = 0.2f;
    e.rate = 0;
    e.burst = 8;
    e.lifetime = 0.25f;
    e.whenDone = done;
    w.step(0.1f);
    EXPECT_EQ(e.particleCount(), 8);
    w.step(0.1f);
    w.step(0.1f);
    EXPECT_TRUE(fx.activeSelf());
    EXPECT_FALSE(e.isPlaying());  // emitted for its one cycle
    w.step(0.1f);                 // the burst's particles are 0.3 s old: gone
    if (done == WhenEffectDone::Deactivate) {
      EXPECT_FALSE(fx.activeSelf());
      EXPECT_TRUE(w.findSystem<Particles>()->emitters().empty());
    } else {
      EXPECT_EQ(w.findByName("Hit"), nullptr);
    }
  }
}

TEST_F(ParticleTest, EmittersSwitchedOffDuringThePassLeaveTheOthersRunningInOrder) {
  // Three effects in creation order; the middle one ends during the pass and switches its object
  // off, and comes back later into its old place.
  std::vector<GameObject*> objs;
  std::vector<ParticleEmitter*> fx;
  for (int i = 0; i < 3; ++i) {
    objs.push_back(&world.createObject("Fx" + std::to_string(i)));
    auto& e = objs.back()->addComponent<ParticleEmitter>();
    e.rate = 10;
    e.lifetime = 10;
    if (i == 1) {
      e.looping = false;
      e.duration = 0.1f;
      e.rate = 0;
      e.whenDone = WhenEffectDone::Deactivate;
    }
    fx.push_back(&e);
  }
  auto& particles = *world.findSystem<Particles>();
  frames(1);
  EXPECT_FALSE(objs[1]->activeSelf());
  EXPECT_EQ(particles.emitters(), (std::vector<ParticleEmitter*>{fx[0], fx[2]}));
  frames(1);
  EXPECT_EQ(fx[0]->particleCount(), 2);
  EXPECT_EQ(fx[2]->particleCount(), 2);  // after the hole, still run every frame
  objs[1]->setActive(true);
  EXPECT_EQ(particles.emitters(), fx);
}

TEST_F(ParticleTest, PauseFreezesParticles) {
  auto& e = emitter([](ParticleEmitter& p) {
    p.rate = 10;
    p.speedMin = p.speedMax = 2;
  });
  frames(3);
  auto before = e.particles();
  world.setTimeScale(0);
  frames(5);
  ASSERT_EQ(e.particleCount(), static_cast<int>(before.size()));
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(e.particles()[i].position, before[i].position);
    EXPECT_EQ(e.particles()[i].age, before[i].age);
  }
}

std::vector<Vec3> run(uint64_t seed) {
  World w{nullptr, seed};
  auto& g = w.createObject("Fx");
  g.transform().setPosition({0, 1, 0});
  auto& e = g.addComponent<ParticleEmitter>();
  e.shape = EmitterShape::Cone;
  e.coneAngle = 30;
  e.radius = 0.5f;
  e.speedMin = 1;
  e.speedMax = 3;
  e.gravity = 9.8f;
  for (int i = 0; i < 10; ++i) w.step(0.1f);
  std::vector<Vec3> out;
  for (auto& p : e.particles()) {
    out.push_back(p.position);
    // Launched within 30 degrees of forward (+z), from a disc of radius 0.5 about (0, 1, 0).
    Vec3 launch = p.velocity + Vec3{0, 9.8f * p.age, 0};
    EXPECT_GE(launch.z / launch.magnitude(), std::cos(30 * kDeg2Rad) - 1e-3f);
    // Each frame the fall speeds up before the particle moves.
    float k = std::round(p.age / 0.1f);
    Vec3 start = p.position - launch * p.age + Vec3{0, 9.8f * 0.01f * k * (k + 1) / 2, 0};
    EXPECT_LE(Vec3::distance(start, {0, 1, 0}), 0.5f + 1e-2f);
  }
  return out;
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
  auto a = run(7), b = run(7), c = run(8);
  ASSERT_EQ(a.size(), 10u);
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
  bool differs = false;
  for (size_t i = 0; i < a.size(); ++i) differs |= a[i] != c[i];
  EXPECT_TRUE(differs);
}

TEST_F(ParticleTest, AnEffectOnAChildEmitsFromTheChildsWorldPlacement) {
  // As on a walker: the effect is a child, up and to the side, of a moved, turned, scaled object.
  GameObject& walker = world.createObject("Walker");
  walker.transform().setPosition({5, 0, -2});
  walker.transform().setRotation(Quat::angleAxis(90, Vec3::up()));
  walker.transform().setLocalScale({2, 2, 2});
  GameObject& fx = world.createObject("Fx", &walker.transform());
  fx.transform().setLocalPosition({0, 1, 1});
  auto& e = fx.addComponent<ParticleEmitter>();
  e.shape = EmitterShape::Cone;
  e.coneAngle = 0;  // straight along the child's forward
  e.radius = 0;
  e.speedMin = e.speedMax = 2;
  e.rate = 10;
  frames(1);
  ASSERT_EQ(e.particleCount(), 1);
  const Particle& p = e.particles()[0];
  EXPECT_EQ(p.position, fx.transform().position());
  EXPECT_LT(Vec3::distance(p.position, {7, 2, -2}), 1e-5f);  // (0, 1, 1) scaled by 2, turned to +x
  EXPECT_LT(Vec3::distance(p.velocity, {2, 0, 0}), 1e-5f);
}

TEST_F(ParticleTest, ColourAndSizeFollowAge) {
  auto& e = emitter([](ParticleEmitter& p) {
    p.sizeStart = 1;
    p.sizeEnd = 0;
    p.colorOverLife = Gradient::of(Color::white(), Color::clear());
  });
  Particle p;
  p.lifetime = 2;
  p.age = 0.5f;
  EXPECT_FLOAT_EQ(e.sizeOf(p), 0.75f);
  EXPECT_FLOAT_EQ(e.colorOf(p).a, 0.75f);
}

}  // namespace
