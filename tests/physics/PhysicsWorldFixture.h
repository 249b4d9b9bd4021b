#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace sw {

// Writes the trigger reports its object receives as "<object>:<phase> <other object>".
class ContactLog : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;

 protected:
  void note(const char* phase, Collider& other) {
    log->push_back(gameObject().name() + ":" + phase + " " + other.gameObject().name());
  }
  void onTriggerEnter(Collider& c) override { note("enter", c); }
  void onTriggerStay(Collider& c) override { note("stay", c); }
  void onTriggerLeave(Collider& c) override { note("leave", c); }
};

// A world without content, its physics, and a log of the contact reports of one step.
class PhysicsWorld : public ::testing::Test {
 protected:
  World world{nullptr};
  Physics& physics = world.system<Physics>();
  std::vector<std::string> log;

  PhysicsWorld() { world.layers().setName(10, "Enemy"); }  // as a project names it

  GameObject& object(const std::string& name, Vec3 at, int layer = 0) {
    GameObject& g = world.createObject(name);
    g.transform().setPosition(at);
    g.setLayer(layer);
    return g;
  }
  template <class C>
  C& collider(GameObject& g, bool trigger = false) {
    C& c = g.addComponent<C>();
    c.isTrigger = trigger;
    return c;
  }
  void logContacts(GameObject& g) { g.addComponent<ContactLog>().log = &log; }
  std::vector<std::string> step() {
    log.clear();
    world.step(Clock::kFixedDeltaTime);
    return log;
  }
  std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> n;
    for (auto* c : cs) n.push_back(c->gameObject().name());
    return n;
  }
  using V = std::vector<std::string>;
};

}  // namespace sw
