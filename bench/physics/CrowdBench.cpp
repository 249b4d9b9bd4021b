// Trigger contacts in a crowd like a busy level's (see MovingCrowd.h): on our bare scene, on
// Bullet's broadphase and contact step with the same motion, and through a world whose colliders
// follow their transforms and report to a behaviour.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "bench/physics/BulletTriggers.h"
#include "bench/physics/MovingCrowd.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

// Our trigger step as a MovingCrowd tracker.
struct OurTriggers {
  using Id = uint32_t;
  PhysicsScene scene;
  std::vector<TriggerEvent> events_;
  Id add(const Shape& s, bool trigger, bool moving, uint64_t group, uint64_t serial) {
    ColliderProxy p;
    p.shape = s;
    p.serial = serial;
    p.group = group;
    p.isTrigger = trigger;
    p.moving = moving;
    return scene.add(p);
  }
  void move(Id id, const Shape& s) { scene.setShape(id, s); }
  void remove(Id id) { scene.remove(id); }
  void step() { scene.stepTriggers(events_); }
  size_t events() const { return events_.size(); }
  size_t contacts() const { return scene.contacts().size(); }
};

template <class Tracker>
void crowdSteps(benchmark::State& st) {
  Tracker tracker;
  MovingCrowd<Tracker> crowd(tracker, static_cast<int>(st.range(0)));
  size_t events = 0;
  for (auto _ : st) {
    crowd.step();
    events += tracker.events();
  }
  st.counters["events/step"] = double(events) / double(st.iterations());
}

void BM_CrowdTriggerStep(benchmark::State& st) { crowdSteps<OurTriggers>(st); }
void BM_CrowdTriggerStep_Bullet(benchmark::State& st) { crowdSteps<BulletTriggers>(st); }
// Its "events" are the overlapping pairs of bounds.
void BM_CrowdBroadphase_Bullet(benchmark::State& st) { crowdSteps<BulletBroadphase>(st); }
// Argument: bullets in flight.
BENCHMARK(BM_CrowdTriggerStep)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdTriggerStep_Bullet)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdBroadphase_Bullet)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// Both crowds in step for 200 steps: the pairs in contact after each that both find, and those
// only one finds. The few only ours finds are walkers' volumes that rest exactly on the ground
// (a toss-up in Bullet's sphere-box test) and volumes at a tower's box edge, which Bullet rounds
// by its collision margin.
void BM_CrowdAgreement(benchmark::State& st) {
  double both = 0, onlyOurs = 0, onlyBullet = 0;
  for (auto _ : st) {
    OurTriggers ours;
    BulletTriggers bullet;
    MovingCrowd<OurTriggers> a(ours, static_cast<int>(st.range(0)));
    MovingCrowd<BulletTriggers> b(bullet, static_cast<int>(st.range(0)));
    both = onlyOurs = onlyBullet = 0;
    for (int i = 0; i < 200; ++i) {
      a.step();
      b.step();
      std::vector<std::pair<uint64_t, uint64_t>> mine;
      for (auto& c : ours.scene.contacts()) mine.push_back({c.sa, c.sb});
      const auto& theirs = bullet.touching();
      std::vector<std::pair<uint64_t, uint64_t>> common;
      std::set_intersection(mine.begin(), mine.end(), theirs.begin(), theirs.end(),
                            std::back_inserter(common));
      both += double(common.size());
      onlyOurs += double(mine.size() - common.size());
      onlyBullet += double(theirs.size() - common.size());
    }
  }
  st.counters["pairs both find/step"] = both / 200;
  st.counters["only ours/step"] = onlyOurs / 200;
  st.counters["only Bullet/step"] = onlyBullet / 200;
}
BENCHMARK(BM_CrowdAgreement)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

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
