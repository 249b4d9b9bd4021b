#include <gtest/gtest.h>

#include "Probe.h"

using namespace sw;
using namespace sw::test;

namespace {

// Writes each moment of a frame into the journal, to pin the order of one frame.
class Stages : public Behaviour {
  SW_TYPE(Stages)
 public:
  void Called() { journal().push_back("named call"); }
  Routine everyFrame() {
    for (;;) {
      co_await nextFrame();
      journal().push_back("routine");
    }
  }
  Routine atEnd() {
    for (;;) {
      co_await endOfFrame();
      journal().push_back("end of frame");
    }
  }

 protected:
  void onStart() override { journal().push_back("start"); }
  void onPhysicsStep() override { journal().push_back("physics"); }
  void onUpdate() override { journal().push_back("update"); }
  void onLateUpdate() override { journal().push_back("late"); }
  void onDestroy() override { journal().push_back("destroy"); }
};
SW_REGISTER(Stages, Behaviour) { t.method("Called", &Stages::Called); }

TEST(FrameOrder, OneFrameRunsItsPhasesInTheDocumentedOrder) {
  World w(nullptr);
  auto& g = w.createObject("S");
  auto& s = g.addComponent<Stages>();
  s.startRoutine(s.everyFrame());
  s.startRoutine(s.atEnd());
  s.invoke("Called", 0);
  journal().clear();
  w.step(0.02f);  // exactly one physics step
  EXPECT_EQ(journal(), (std::vector<std::string>{"start", "physics", "update", "routine", "named call",
                                                 "late", "end of frame"}));
  journal().clear();
  w.destroy(g);
  w.step(0.01f);  // no physics step due this frame
  EXPECT_EQ(journal(), (std::vector<std::string>{"update", "routine", "late", "end of frame", "destroy"}));
}

// Uses only some of the frame moments, noting the ones it gets.
class Partial : public Behaviour {
  SW_TYPE(Partial)
 public:
  std::string label;
  bool update = false, late = false;

 protected:
  void onUpdate() override {
    if (!update) return Behaviour::onUpdate();
    journal().push_back(label + ".update");
  }
  void onLateUpdate() override {
    if (!late) return Behaviour::onLateUpdate();
    journal().push_back(label + ".late");
  }
};
SW_REGISTER(Partial, Behaviour) {}

TEST(FrameOrder, EachMomentVisitsItsUsersInCreationOrderAcrossReactivation) {
  World w(nullptr);
  auto make = [&](const char* label, bool update, bool late) -> GameObject& {
    auto& g = w.createObject(label);
    auto& p = g.addComponent<Partial>();
    p.label = label;
    p.update = update;
    p.late = late;
    return g;
  };
  make("a", true, true);
  GameObject& b = make("b", false, true);
  GameObject& c = make("c", true, false);
  make("d", false, false);
  using V = std::vector<std::string>;
  journal().clear();
  w.step(0.01f);
  EXPECT_EQ(journal(), (V{"a.update", "c.update", "a.late", "b.late"}));
  for (int frame = 0; frame < 3; ++frame) {
    // Back from the pool in the other order: the walks still go by creation.
    b.setActive(false);
    c.setActive(false);
    w.step(0.01f);
    c.setActive(true);
    b.setActive(true);
    journal().clear();
    w.step(0.01f);
    EXPECT_EQ(journal(), (V{"a.update", "c.update", "a.late", "b.late"}));
  }
}

// Which moments a kind uses is known from its class before it runs: a kind whose frame step goes to
// the base's now and then keeps getting it, and contact reports go only to kinds that take them.
class Sometimes : public Behaviour {
  SW_TYPE(Sometimes)
 public:
  int calls = 0;

 protected:
  void onUpdate() override {
    if (++calls == 1) return Behaviour::onUpdate();
    journal().push_back("update " + std::to_string(calls));
  }
  void onTriggerLeave(Collider&) override {}
};
SW_REGISTER(Sometimes, Behaviour) {}

class Quiet : public Behaviour {
  SW_TYPE(Quiet)
};
SW_REGISTER(Quiet, Behaviour) {}

TEST(FrameOrder, TheMomentsAKindUsesAreKnownFromItsClass) {
  World w(nullptr);
  auto& g = w.createObject("S");
  auto& s = g.addComponent<Sometimes>();
  auto& q = g.addComponent<Quiet>();
  auto& loaded = g.addComponent(std::unique_ptr<Behaviour>(static_cast<Behaviour*>(Quiet::staticType().create())));
  auto& plain = g.addComponent(std::make_unique<Quiet>());  // made without its kind: takes every moment
  EXPECT_TRUE(s.wantsContacts());
  EXPECT_FALSE(q.wantsContacts());
  EXPECT_FALSE(loaded.wantsContacts());
  EXPECT_TRUE(plain.wantsContacts());
  journal().clear();
  for (int i = 0; i < 3; ++i) w.step(0.01f);
  EXPECT_EQ(journal(), (std::vector<std::string>{"update 2", "update 3"}));
}

}  // namespace
