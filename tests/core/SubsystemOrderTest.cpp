#include <gtest/gtest.h>

#include <string>

#include "Probe.h"

using namespace sw;
using namespace sw::test;

namespace {

// Notes its hooks. Joiners go before the maker, so that one made while the maker runs lands in the
// list ahead of the subsystem being called; the tail goes after it.
template <int N, int Priority = -1>
class Noter : public Subsystem {
 public:
  using Subsystem::Subsystem;
  int priority() const override { return Priority; }
  void beginFrame() override { note("begin"); }
  void physicsStep(float) override { note("physics"); }
  void update(float) override { note("update"); }
  void lateUpdate(float) override { note("late"); }
  void endFrame() override { note("end"); }

 private:
  static void note(const char* what) {
    journal().push_back((N < 0 ? std::string("tail") : std::to_string(N)) + "." + what);
  }
};
template <int N>
using Joiner = Noter<N>;
using Tail = Noter<-1, 1>;

// Makes a subsystem of its own on first need in each hook, as facilities made lazily do.
class Maker : public Subsystem {
 public:
  using Subsystem::Subsystem;
  void beginFrame() override { make<Joiner<0>>("begin"); }
  void physicsStep(float) override { make<Joiner<1>>("physics"); }
  void update(float) override { make<Joiner<2>>("update"); }
  void lateUpdate(float) override { make<Joiner<3>>("late"); }
  void endFrame() override { make<Joiner<4>>("end"); }

 private:
  template <class T>
  void make(const char* what) {
    journal().push_back(std::string("maker.") + what);
    world().system<T>();
  }
};

TEST(Subsystems, OneMadeDuringAHookTakesPartFromTheNextMomentOnInPriorityOrder) {
  World w(nullptr);
  w.system<Maker>();
  w.system<Tail>();
  journal().clear();
  w.step(0.02f);  // one physics step
  EXPECT_EQ(journal(), (std::vector<std::string>{
                           "maker.begin", "tail.begin",                                     //
                           "0.physics", "maker.physics", "tail.physics",                    //
                           "0.update", "1.update", "maker.update", "tail.update",           //
                           "0.late", "1.late", "2.late", "maker.late", "tail.late",         //
                           "0.end", "1.end", "2.end", "3.end", "maker.end", "tail.end",     //
                       }));
  journal().clear();
  w.step(0.01f);  // no physics step
  EXPECT_EQ(journal(), (std::vector<std::string>{
                           "0.begin", "1.begin", "2.begin", "3.begin", "4.begin", "maker.begin", "tail.begin",
                           "0.update", "1.update", "2.update", "3.update", "4.update", "maker.update",
                           "tail.update",  //
                           "0.late", "1.late", "2.late", "3.late", "4.late", "maker.late", "tail.late",  //
                           "0.end", "1.end", "2.end", "3.end", "4.end", "maker.end", "tail.end",
                       }));
}

}  // namespace
