#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "Probe.h"
#include "engine/core/Log.h"

using namespace sw;
using namespace sw::test;

namespace {

// Notes each run of its named call; `then` lets a case act from inside the call, `onFrame` from
// inside its frame step.
class Caller : public Behaviour {
  SW_TYPE(Caller)
 public:
  std::string label;
  std::function<void(Caller&)> then, onFrame;
  void Run() {
    journal().push_back(label + "@" + std::to_string(world().clock().frameCount()));
    if (then) then(*this);
  }

 protected:
  void onUpdate() override {
    if (onFrame) onFrame(*this);
  }
};
SW_REGISTER(Caller, Behaviour) { t.method("Run", &Caller::Run); }

// Another kind with an operation of the same name.
class Echo : public Behaviour {
  SW_TYPE(Echo)
 public:
  void Run() { journal().push_back("echo@" + std::to_string(world().clock().frameCount())); }
};
SW_REGISTER(Echo, Behaviour) { t.method("Run", &Echo::Run); }

struct NamedCallTest : ::testing::Test {
  World world{nullptr};
  std::vector<Caller*> callers;
  void SetUp() override {
    journal().clear();
    for (int i = 0; i < 40; ++i) {
      auto& c = world.createObject("C").addComponent<Caller>();
      c.label = std::to_string(i);
      callers.push_back(&c);
    }
    world.step(1.0f / 64);  // frame 1
    journal().clear();
  }
  std::vector<std::string> take() {
    auto j = journal();
    journal().clear();
    return j;
  }
};

using V = std::vector<std::string>;

// Calls with few and with many distinct delays, one-off and repeating, scheduled between and
// during frames and cancelled between them, run by due time and then by scheduling order, never in
// the frame in which they were made or last ran.
TEST_F(NamedCallTest, MixedDelaysRunByDueTimeThenSchedulingOrder) {
  struct Pending {
    std::string label;
    double due;
    uint64_t seq;
    uint64_t frame;
    bool repeat;
    float rate;
  };
  std::vector<Pending> pending;
  uint64_t seq = 0;
  size_t runs = 0;
  Random r(11);
  auto schedule = [&](Caller& c, bool mayRepeat) {
    // A few common delays (a negative one runs as 0), or one of many distinct ones.
    const float common[] = {0, 0.25f, 3.0f / 64, -0.5f};
    int pick = r.range(0, 5);
    float delay = pick < 4 ? common[pick] : static_cast<float>(r.range(0, 48)) / 64;
    // Repeats at short rates fall behind after a long frame and come back in line out of order.
    bool repeat = mayRepeat && r.range(0, 4) == 0;
    const float rates[] = {0, 1.0f / 64, 1.0f / 16};
    float rate = rates[r.range(0, 3)];
    pending.push_back(
        {c.label, world.time() + std::max(delay, 0.0f), seq++, world.clock().frameCount(), repeat, rate});
    if (repeat)
      c.invokeRepeating("Run", delay, rate);
    else
      c.invoke("Run", delay);
  };
  // Some calls schedule a one-off call from inside their call.
  for (int i = 0; i < 40; i += 3) callers[i]->then = [&](Caller& c) { schedule(c, false); };
  for (int frame = 0; frame < 80; ++frame) {
    int n = r.range(0, 30);
    for (int k = 0; k < n; ++k) schedule(*callers[r.range(0, 40)], true);
    for (int k = r.range(0, 3); k > 0; --k) {
      Caller& c = *callers[r.range(0, 40)];
      c.cancelInvoke();
      std::erase_if(pending, [&](auto& p) { return p.label == c.label; });
    }
    world.step(frame % 7 == 0 ? 0.25f : 1.0f / 64);
    uint64_t now = world.clock().frameCount();
    // What ran this frame, from the journal, and what should have, from the pending list as it
    // stood before the frame's calls scheduled more.
    auto isDue = [&](const Pending& p) { return p.frame < now && p.due <= world.time(); };
    std::vector<Pending*> due;
    for (auto& p : pending)
      if (isDue(p)) due.push_back(&p);
    std::sort(due.begin(), due.end(),
              [](auto* a, auto* b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; });
    V want;
    for (auto* p : due) {
      want.push_back(p->label + "@" + std::to_string(now));
      if (p->repeat) {
        p->due = p->rate > 0 ? p->due + p->rate : world.time();
        p->frame = now;
      }
    }
    ASSERT_EQ(take(), want) << "frame " << now;
    runs += want.size();
    std::erase_if(pending, [&](auto& p) { return !p.repeat && isDue(p); });
  }
  EXPECT_GT(runs, 500u);
  EXPECT_FALSE(pending.empty());
}

TEST_F(NamedCallTest, CancellingRepeatingAndReschedulingFromInsideCalls) {
  Caller &a = *callers[0], &b = *callers[1], &c = *callers[2], &d = *callers[3], &e = *callers[4];
  // a cancels b's call that is due in the same frame; c's repeating call ends itself the second time;
  // d repeats every frame (rate 0) and makes a call of e each time, which waits for the next frame.
  a.then = [&](Caller& self) {
    EXPECT_FALSE(self.isInvoking());  // a one-off call is over once it runs
    b.cancelInvoke();
  };
  int cRuns = 0;
  c.then = [&](Caller& self) {
    EXPECT_TRUE(self.isInvoking());
    if (++cRuns == 2) self.cancelInvoke();
  };
  d.then = [&](Caller&) { e.invoke("Run", 0); };
  a.invoke("Run", 1.0f / 64);
  b.invoke("Run", 1.0f / 64);
  c.invokeRepeating("Run", 0, 1.0f / 64);
  d.invokeRepeating("Run", 1.0f / 64, 0);
  world.step(1.0f / 64);  // frame 2
  EXPECT_EQ(take(), (V{"2@2", "0@2", "3@2"}));
  EXPECT_FALSE(b.isInvoking());
  world.step(1.0f / 64);
  EXPECT_EQ(take(), (V{"2@3", "3@3", "4@3"}));
  world.step(1.0f / 64);
  EXPECT_EQ(take(), (V{"3@4", "4@4"}));
  // Re-arming from inside the call: the old call is gone, the new one runs once, later.
  d.cancelInvoke();
  world.step(1.0f / 64);
  EXPECT_EQ(take(), (V{"4@5"}));
  bool rearmed = false;
  e.then = [&](Caller& self) {
    if (std::exchange(rearmed, true)) return;
    self.cancelInvoke();
    self.invoke("Run", 2.0f / 64);
  };
  e.invokeRepeating("Run", 0, 1.0f / 64);
  world.step(1.0f / 64);
  world.step(1.0f / 64);
  world.step(1.0f / 64);
  world.step(1.0f / 64);
  EXPECT_EQ(take(), (V{"4@6", "4@8"}));
}

// A call made in a frame step, due at once, still waits for the next frame, behind older calls.
TEST_F(NamedCallTest, CallsMadeBeforeTheCallPhaseWaitForTheNextFrame) {
  Caller &a = *callers[0], &b = *callers[1];
  b.invoke("Run", 1.0f / 64);  // due in frame 2
  bool made = false;
  a.onFrame = [&](Caller& self) {
    if (!std::exchange(made, true)) self.invoke("Run", 0);
  };
  world.step(1.0f / 64);
  EXPECT_EQ(take(), (V{"1@2"}));
  world.step(1.0f / 64);
  EXPECT_EQ(take(), (V{"0@3"}));
}

// Many cancelled calls are swept out of the queue without disturbing the ones left.
TEST_F(NamedCallTest, CancelledCallsLeaveTheOthersInOrder) {
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < 40; ++i) callers[i]->invoke("Run", static_cast<float>((i * 7) % 5) / 64);
  for (int i = 0; i < 40; ++i)
    if (i % 8 != 0) callers[i]->cancelInvoke();
  world.step(0.25f);
  // Survivors 0, 8, 16, 24, 32 with delays 0, 1, 2, 3, 4 sixty-fourths, three calls each.
  EXPECT_EQ(take(), (V{"0@2", "0@2", "0@2", "8@2", "8@2", "8@2", "16@2", "16@2", "16@2", "24@2", "24@2",
                       "24@2", "32@2", "32@2", "32@2"}));
  EXPECT_TRUE(!callers[1]->isInvoking() && !callers[8]->isInvoking());
}

// Operations are found by kind and name together: the same name on two kinds runs each one's own,
// and a name a kind lacks is reported each time it is asked for.
TEST_F(NamedCallTest, SameNameOnTwoKindsRunsEachKindsOwnOperation) {
  auto& echo = world.createObject("E").addComponent<Echo>();
  LogCapture cap;
  callers[0]->invoke("Run", 0);
  echo.invoke("Run", 0);
  callers[1]->invoke("Run", 0);
  echo.invoke("Walk", 0);
  callers[2]->invoke("Walk", 0);
  echo.invoke("Run", 0);
  EXPECT_EQ(cap.lines().size(), 2u);
  world.step(1.0f / 64);
  EXPECT_EQ(take(), (V{"0@2", "echo@2", "1@2", "echo@2"}));
}

}  // namespace
