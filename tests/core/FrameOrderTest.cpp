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

}  // namespace
