#pragma once
// The moving crowd of a busy level, as plain shapes, for any contact tracker: 300 walkers (a solid
// capsule and a trigger sphere of radius 1 each, one group), 40 towers (a solid box and a trigger
// sphere of radius 4, still), a ground slab, and bullets (small trigger spheres at 20 m/s, back in
// the pool after half a second), stepped at 0.02 s. Pairs count when one side is a trigger, one
// side moves and the groups differ. The same seed gives every tracker the same motion.
//
// A tracker offers: Id add(const Shape&, bool trigger, bool moving, uint64_t group, uint64_t
// serial); void move(Id, const Shape&); void remove(Id); void step(), which finds the pairs in
// contact; size_t events() (enter, stay and leave reports of the last step); size_t contacts().
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/Shape.h"

namespace sw {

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

template <class Tracker>
struct MovingCrowd {
  using Id = typename Tracker::Id;
  Tracker& tracker;
  Motion motion;
  uint64_t serial = 1;
  struct Walker {
    Id body, volume;
    Vec3 at, goal;
  };
  struct Bullet {
    Id id;
    uint64_t serial;
    Vec3 at, velocity;
    float age;
  };
  std::vector<Walker> walkers;
  std::vector<Bullet> bullets;

  static Capsule bodyAt(Vec3 p) { return Capsule::along(p + Vec3{0, 1, 0}, Vec3::up(), 2, 0.5f); }
  static Sphere volumeAt(Vec3 p) { return Sphere{p + Vec3{0, 1, 0}, 1}; }
  static Sphere bulletAt(Vec3 p) { return Sphere{p, 0.25f}; }

  Id add(Shape s, bool trigger, bool moving, uint64_t group, uint64_t own = 0) {
    return tracker.add(s, trigger, moving, group, own ? own : serial++);
  }

  MovingCrowd(Tracker& t, int bulletCount) : tracker(t) {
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
      Id body = add(bodyAt(at), false, true, g);
      Id volume = add(volumeAt(at), true, true, g);
      walkers.push_back({body, volume, at, motion.arenaPoint()});
    }
    for (int i = 0; i < bulletCount; ++i) {
      Bullet b;
      motion.aim(b.at, b.velocity);
      b.serial = serial++;
      b.age = kBulletLife * i / bulletCount;
      b.id = add(bulletAt(b.at), true, true, 5000 + i, b.serial);
      bullets.push_back(b);
    }
    for (int i = 0; i < 50; ++i) step();
  }

  void step() {
    for (Walker& w : walkers) {
      Vec3 v = motion.walk(w.at, w.goal);
      if (v.sqrMagnitude() == 0) continue;
      tracker.move(w.body, bodyAt(w.at));
      tracker.move(w.volume, volumeAt(w.at));
    }
    for (size_t i = 0; i < bullets.size(); ++i) {
      Bullet& b = bullets[i];
      b.age += kStep;
      if (b.age >= kBulletLife) {
        // Back to the pool and out again: the same collider, so the same serial.
        tracker.remove(b.id);
        motion.aim(b.at, b.velocity);
        b.age = 0;
        b.id = add(bulletAt(b.at), true, true, 5000 + i, b.serial);
      } else {
        b.at += b.velocity * kStep;
        tracker.move(b.id, bulletAt(b.at));
      }
    }
    tracker.step();
  }
};

}  // namespace sw
