#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "Probe.h"
#include "engine/core/Log.h"

using namespace sw;
using namespace sw::test;

namespace {

class Timed : public Behaviour {
  SW_TYPE(Timed)
 public:
  std::vector<std::string> log;
  Routine waits(float s) {
    log.push_back("begin");
    co_await waitSeconds(s);
    log.push_back("after " + std::to_string(world().clock().frameCount()));
  }
  Routine frames() {
    log.push_back("f0");
    co_await nextFrame();
    log.push_back("f1");
    co_await endOfFrame();
    log.push_back("eof");
  }
  void Ping() { log.push_back("ping " + std::to_string(world().clock().frameCount())); }
  // After a frame, starts `count` routines of two frame sizes while it runs, then ends a frame later.
  Routine spawner(int count) {
    co_await nextFrame();
    for (int i = 0; i < count; ++i) startRoutine(i % 2 ? small(i) : big(i));
    log.push_back("spawned");
    co_await nextFrame();
    log.push_back("spawner end");
  }
  // Each checks, when resumed, that its frame still holds what it put there.
  Routine big(int n) {
    std::array<int, 100> mine;
    mine.fill(n);
    co_await waitSeconds(0.25f);
    log.push_back(std::count(mine.begin(), mine.end(), n) == 100 ? "big " + std::to_string(n) : "spoilt");
  }
  Routine small(int n) {
    int mine = n;
    co_await waitSeconds(0.25f);
    log.push_back(mine == n ? "small " + std::to_string(n) : "spoilt");
  }
};
SW_REGISTER(Timed, Behaviour) { t.method("Ping", &Timed::Ping); }

struct RoutineTest : ::testing::Test {
  World world{nullptr};
  Timed* t = nullptr;
  void SetUp() override {
    auto& g = world.createObject("T");
    t = &g.addComponent<Timed>();
    world.step(0.25f);  // frame 1: starts
  }
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitAndResumesInGameTime) {
  t->startRoutine(t->waits(0.5f));
  EXPECT_EQ(t->log, std::vector<std::string>{"begin"});
  world.step(0.25f);  // frame 2, t = 0.5
  EXPECT_EQ(t->log.size(), 1u);
  world.step(0.25f);  // frame 3, t = 0.75 >= 0.25 + 0.5
  ASSERT_EQ(t->log.size(), 2u);
  EXPECT_EQ(t->log[1], "after 3");
}

// Every timed wait stands still while paused, one of 0 seconds too, and goes on from where it
// stopped; waits for the next frame or the end of one go on.
TEST_F(RoutineTest, TimedWaitsAndNamedCallsStandStillWhilePausedFrameWaitsGoOn) {
  t->startRoutine(t->waits(0.5f));  // due at 0.75
  world.step(0.25f);                // frame 2, t = 0.5
  t->startRoutine(t->waits(0));
  t->startRoutine(t->frames());
  t->invoke("Ping", 0);
  t->invokeRepeating("Ping", 0, 0);
  world.setTimeScale(0);
  for (int i = 0; i < 10; ++i) world.step(0.25f);
  EXPECT_EQ(t->log, (std::vector<std::string>{"begin", "begin", "f0", "f1", "eof"}));
  world.setTimeScale(1);
  world.step(0.25f);  // frame 13, t = 0.75
  EXPECT_EQ(t->log, (std::vector<std::string>{"begin", "begin", "f0", "f1", "eof", "after 13", "after 13",
                                              "ping 13", "ping 13"}));
  t->cancelInvoke();
}

TEST_F(RoutineTest, ZeroWaitResumesNextFrameAndEndOfFrameTheSameFrame) {
  t->startRoutine(t->frames());
  EXPECT_EQ(t->log, std::vector<std::string>{"f0"});
  world.step(0.25f);
  EXPECT_EQ(t->log, (std::vector<std::string>{"f0", "f1", "eof"}));
  t->startRoutine(t->waits(0));
  world.step(0.25f);
  EXPECT_EQ(t->log.back(), "after 3");
}

TEST_F(RoutineTest, StopByHandleStopAllAndDeactivationEndRoutines) {
  auto h = t->startRoutine(t->waits(0.25f));
  t->startRoutine(t->waits(0.25f));
  t->stopRoutine(h);
  world.step(0.5f);
  EXPECT_EQ(std::count(t->log.begin(), t->log.end(), "begin"), 2);
  EXPECT_EQ(t->log.size(), 3u);  // only the second finished

  t->startRoutine(t->waits(0.25f));
  t->stopAllRoutines();
  t->startRoutine(t->waits(0.25f));
  t->gameObject().setActive(false);
  t->gameObject().setActive(true);
  world.step(0.5f);
  EXPECT_EQ(t->log.size(), 5u);  // two more begins, no ends
}

TEST_F(RoutineTest, RoutinesStartedByARunningOneResumeInStartOrderOnFramesOfTheirOwn) {
  auto expected = [](int from, int count) {
    std::vector<std::string> v{"spawned", "spawner end"};
    for (int i = from; i < from + count; ++i) v.push_back((i % 2 ? "small " : "big ") + std::to_string(i));
    return v;
  };
  t->startRoutine(t->spawner(40));
  world.step(0.25f);  // frame 2: the spawner starts 40 while it runs
  world.step(0.25f);  // frame 3: the spawner ends, then the 40 in the order they were started
  EXPECT_EQ(t->log, expected(0, 40));
  // Again on the frames the first round left behind, more of them than there were.
  t->log.clear();
  t->startRoutine(t->spawner(60));
  world.step(0.25f);
  world.step(0.25f);
  EXPECT_EQ(t->log, expected(0, 60));
}

TEST_F(RoutineTest, MadeWithoutStartingAndOwnedByAnotherBehaviour) {
  auto& other = world.createObject("O").addComponent<Probe>();
  Routine r = t->waits(0.25f);  // not running yet
  EXPECT_TRUE(t->log.empty());
  other.startRoutine(std::move(r));
  EXPECT_EQ(t->log.size(), 1u);
  other.gameObject().setActive(false);  // the owner's deactivation ends it
  world.step(0.5f);
  EXPECT_EQ(t->log.size(), 1u);
}

TEST_F(RoutineTest, NamedCallsByNameRepeatAndCancelTogether) {
  t->invoke("Ping", 0);  // next frame
  t->invokeRepeating("Ping", 0.5f, 0.5f);
  EXPECT_TRUE(t->isInvoking());
  world.step(0.25f);  // frame 2, t 0.5
  EXPECT_EQ(t->log, (std::vector<std::string>{"ping 2"}));
  world.step(0.25f);  // frame 3, t 0.75: repeating first due at 0.75
  EXPECT_EQ(t->log.back(), "ping 3");
  world.step(0.25f);
  world.step(0.25f);  // t 1.25: second repeat
  EXPECT_EQ(t->log.back(), "ping 5");
  t->cancelInvoke();
  EXPECT_FALSE(t->isInvoking());
  for (int i = 0; i < 4; ++i) world.step(0.25f);
  EXPECT_EQ(t->log.size(), 3u);
  // Named calls stand still while paused.
  t->invoke("Ping", 0.25f);
  world.setTimeScale(0);
  world.step(0.25f);
  world.step(0.25f);
  EXPECT_EQ(t->log.size(), 3u);
  world.setTimeScale(1);
  world.step(0.25f);
  EXPECT_EQ(t->log.size(), 4u);
}

TEST_F(RoutineTest, UnknownNamedCallIsReportedNotRun) {
  LogCapture cap;
  t->invoke("NoSuchThing", 0);
  EXPECT_EQ(cap.lines().size(), 1u);
  EXPECT_FALSE(t->isInvoking());
}

}  // namespace
