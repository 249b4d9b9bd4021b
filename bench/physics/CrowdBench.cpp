// Trigger contacts in a crowd like a busy level's: 300 walkers (a solid capsule and a trigger
// sphere of radius 1 each, one body), 40 towers (a solid box and a trigger sphere of radius 4,
// still), a ground slab, and bullets (small trigger spheres at 20 m/s, back in the pool after
// half a second), stepped at 0.02 s. Once on the bare scene, once through a world whose colliders
// follow their transforms and report to a behaviour.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

constexpr float kStep = 0.02f;
constexpr float kWalkSpeed = 3.0f, kBulletSpeed = 20.0f, kBulletLife = 0.5f;

// Where the crowd goes: walkers head for random points of the arena, bullets cross it.
struct Motion {
  Random rng{7};
  float range(float lo, float hi) { return lo + (hi - lo) * rng.value(); }
  Vec3 arenaPoint() { return {range(-14, 14), 0, range(-14, 14)}; }
  // Moves `at` towards `goal` by one step, choosing a new goal on arrival.
  Vec3 walk(Vec3& at, Vec3& goal) {
    Vec3 d = goal - at;
    float len = d.magnitude(), stepLen = kWalkSpeed * kStep;
    if (len <= stepLen) {
      goal = arenaPoint();
      return {};
    }
    Vec3 v = d * (stepLen / len);
    at += v;
    return v;
  }
  void aim(Vec3& at, Vec3& velocity) {
    at = {range(-14, 14), 1.2f, -14.5f};
    float yaw = range(-30, 30);
    velocity = Quat::euler(0, yaw, 0) * Vec3::forward() * kBulletSpeed;
  }
};

struct SceneCrowd {
  PhysicsScene scene;
  Motion motion;
  uint64_t serial = 1;
  struct Walker {
    uint32_t body, volume;
    Vec3 at, goal;
  };
  struct Bullet {
    uint32_t id;
    uint64_t serial;
    Vec3 at, velocity;
    float age;
  };
  std::vector<Walker> walkers;
  std::vector<Bullet> bullets;
  std::vector<TriggerEvent> events;

  static Capsule bodyAt(Vec3 p) { return Capsule::along(p + Vec3{0, 1, 0}, Vec3::up(), 2, 0.5f); }
  static Sphere volumeAt(Vec3 p) { return Sphere{p + Vec3{0, 1, 0}, 1}; }

  uint32_t add(Shape s, bool trigger, bool moving, uint64_t group, uint64_t own = 0) {
    ColliderProxy p;
    p.shape = s;
    p.serial = own ? own : serial++;
    p.group = group;
    p.isTrigger = trigger;
    p.moving = moving;
    return scene.add(p);
  }

  explicit SceneCrowd(int bulletCount) {
    add(OrientedBox{{0, -0.5f, 0}, {20, 0.5f, 20}, {}}, false, false, 0);
    for (int i = 0; i < 40; ++i) {
      Vec3 c{-13.0f + (i % 8) * 3.7f, 0, -12.0f + (i / 8) * 6.0f};
      uint64_t g = 1000 + i;
      add(OrientedBox{c + Vec3{0, 1, 0}, {0.8f, 1, 0.8f}, {}}, false, false, g);
      add(Sphere{c + Vec3{0, 0.5f, 0}, 4}, true, false, g);
    }
    for (int i = 0; i < 300; ++i) {
      Vec3 at = motion.arenaPoint();
      uint64_t g = 2000 + i;
      walkers.push_back(
          {add(bodyAt(at), false, true, g), add(volumeAt(at), true, true, g), at, motion.arenaPoint()});
    }
    for (int i = 0; i < bulletCount; ++i) {
      Bullet b;
      motion.aim(b.at, b.velocity);
      b.serial = serial++;
      b.age = kBulletLife * i / bulletCount;
      b.id = add(Sphere{b.at, 0.25f}, true, true, 5000 + i, b.serial);
      bullets.push_back(b);
    }
    for (int i = 0; i < 50; ++i) step();
  }

  void step() {
    for (Walker& w : walkers) {
      Vec3 v = motion.walk(w.at, w.goal);
      if (v.sqrMagnitude() == 0) continue;
      scene.setShape(w.body, bodyAt(w.at));
      scene.setShape(w.volume, volumeAt(w.at));
    }
    for (size_t i = 0; i < bullets.size(); ++i) {
      Bullet& b = bullets[i];
      b.age += kStep;
      if (b.age >= kBulletLife) {
        // Back to the pool and out again: the same collider, so the same serial.
        scene.remove(b.id);
        motion.aim(b.at, b.velocity);
        b.age = 0;
        b.id = add(Sphere{b.at, 0.25f}, true, true, 5000 + i, b.serial);
      } else {
        b.at += b.velocity * kStep;
        scene.setShape(b.id, Sphere{b.at, 0.25f});
      }
    }
    scene.stepTriggers(events);
  }
};

void BM_CrowdTriggerStep(benchmark::State& st) {
  SceneCrowd crowd(static_cast<int>(st.range(0)));
  size_t events = 0, steps = 0;
  for (auto _ : st) {
    crowd.step();
    events += crowd.events.size();
    ++steps;
  }
  st.counters["events/step"] = double(events) / double(steps);
  st.counters["contacts"] = double(crowd.scene.contacts().size());
}
// Argument: bullets in flight.
BENCHMARK(BM_CrowdTriggerStep)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// Counts the reports its object receives.
class StayCounter : public Behaviour {
 public:
  long* count = nullptr;

 protected:
  void onTriggerStay(Collider&) override { ++*count; }
};

struct WorldCrowd {
  World world{nullptr};
  Motion motion;
  long stays = 0;
  struct Walker {
    Transform* t;
    Vec3 at, goal;
  };
  struct Bullet {
    GameObject* g;
    Vec3 at, velocity;
    float age;
  };
  std::vector<Walker> walkers;
  std::vector<Bullet> bullets;

  explicit WorldCrowd(int bulletCount) {
    world.system<Physics>();
    GameObject& ground = world.createObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size = {40, 1, 40};
    for (int i = 0; i < 40; ++i) {
      GameObject& tower = world.createObject("tower");
      tower.transform().setPosition({-13.0f + (i % 8) * 3.7f, 0, -12.0f + (i / 8) * 6.0f});
      BoxCollider& box = tower.addComponent<BoxCollider>();
      box.size = {1.6f, 2, 1.6f};
      box.center = {0, 1, 0};
      SphereCollider& range = tower.addComponent<SphereCollider>();
      range.isTrigger = true;
      range.radius = 4;
      range.center = {0, 0.5f, 0};
      tower.addComponent<StayCounter>().count = &stays;
    }
    for (int i = 0; i < 300; ++i) {
      GameObject& w = world.createObject("walker");
      Vec3 at = motion.arenaPoint();
      w.transform().setPosition(at);
      w.addComponent<KinematicBody>();
      w.addComponent<CapsuleCollider>().center = {0, 1, 0};
      SphereCollider& volume = w.addComponent<SphereCollider>();
      volume.isTrigger = true;
      volume.radius = 1;
      volume.center = {0, 1, 0};
      w.addComponent<StayCounter>().count = &stays;
      walkers.push_back({&w.transform(), at, motion.arenaPoint()});
    }
    for (int i = 0; i < bulletCount; ++i) {
      GameObject& g = world.createObject("bullet");
      g.addComponent<KinematicBody>();
      SphereCollider& s = g.addComponent<SphereCollider>();
      s.isTrigger = true;
      s.radius = 0.25f;
      g.addComponent<StayCounter>().count = &stays;
      Bullet b{&g, {}, {}, kBulletLife * i / bulletCount};
      motion.aim(b.at, b.velocity);
      g.transform().setPosition(b.at);
      bullets.push_back(b);
    }
    for (int i = 0; i < 50; ++i) step();
  }

  void step() {
    for (Walker& w : walkers)
      if (motion.walk(w.at, w.goal).sqrMagnitude() > 0) w.t->setPosition(w.at);
    for (Bullet& b : bullets) {
      b.age += kStep;
      if (b.age >= kBulletLife) {
        // Back to the pool and out again.
        b.g->setActive(false);
        motion.aim(b.at, b.velocity);
        b.age = 0;
        b.g->transform().setPosition(b.at);
        b.g->setActive(true);
      } else {
        b.at += b.velocity * kStep;
        b.g->transform().setPosition(b.at);
      }
    }
    world.step(kStep);  // one physics step a frame
  }
};

void BM_CrowdWorldStep(benchmark::State& st) {
  WorldCrowd crowd(static_cast<int>(st.range(0)));
  long before = crowd.stays;
  size_t steps = 0;
  for (auto _ : st) {
    crowd.step();
    ++steps;
  }
  st.counters["stays/step"] = double(crowd.stays - before) / double(steps);
}
BENCHMARK(BM_CrowdWorldStep)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
