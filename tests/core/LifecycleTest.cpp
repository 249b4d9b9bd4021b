/*
 * Steps a World by hand and checks what its behaviours and transforms did as a result. Probes
 * append each moment they receive to one journal shared by the whole program, so the fixture
 * clears it before each case, and take() empties it between expectations. Most order checks follow
 * the same path: build objects, act or step, then compare the journal with an exact list. The
 * transform cases at the end use a World of their own and read positions, rotations and child
 * lists directly.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Log.h"
#include "engine/scene/Ref.h"

using namespace sw;
using namespace sw::test;

namespace {

struct LifecycleTest : ::testing::Test {
  World world{nullptr, 7};
  void SetUp() override { journal().clear(); }
  // The label is set before the probe is added, because adding to an active object runs create and
  // enable before it returns. A label set afterwards would miss those two entries, which would
  // read "probe.create" and "probe.enable".
  Probe& probeOn(GameObject& g, const char* label) {
    auto p = std::make_unique<Probe>();
    p->label = label;
    return static_cast<Probe&>(g.addComponent(std::move(p)));
  }
  // Empties the journal as it reads it, so each expectation lists just the moments since the
  // previous take(). Calling it without using the result drops the entries of the setup.
  std::vector<std::string> take() {
    auto j = journal();
    journal().clear();
    return j;
  }
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, MomentsRunInOrderAndStartPrecedesFirstUpdate) {
  auto& g = world.createObject("A");
  probeOn(g, "a");
  EXPECT_EQ(take(), (V{"a.create", "a.enable"}));  // before addComponent returns
  world.step(0.25f);
  EXPECT_EQ(take(), (V{"a.start", "a.update", "a.late"}));
  world.step(0.25f);
  EXPECT_EQ(take(), (V{"a.update", "a.late"}));
  world.destroy(g);
  EXPECT_EQ(take(), V{});  // destruction waits for the end of the frame
  // The doomed object still takes its full last frame, update and late included, before disable
  // and destroy.
  world.step(0.25f);
  EXPECT_EQ(take(), (V{"a.update", "a.late", "a.disable", "a.destroy"}));
}

TEST_F(LifecycleTest, DeactivationWalksTheHierarchyAndPooledReactivationEnablesAgain) {
  auto& parent = world.createObject("P");
  auto& child = world.createObject("C", &parent.transform());
  probeOn(parent, "p");
  probeOn(child, "c");
  world.step(0.25f);
  take();
  // The parent is told before the child. The child's own flag stays set, so it is inactive in the
  // hierarchy while activeSelf() is still true.
  parent.setActive(false);
  EXPECT_EQ(take(), (V{"p.disable", "c.disable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  world.step(0.25f);
  EXPECT_EQ(take(), V{});  // inactive objects take no steps

  // A child already inactive by itself is not enabled by its parent's activation.
  child.setActive(false);
  parent.setActive(true);
  EXPECT_EQ(take(), (V{"p.enable"}));
  child.setActive(true);
  EXPECT_EQ(take(), (V{"c.enable"}));  // enabled again, no second creation and no second start
  world.step(0.25f);
  // The frame runs in phases: both updates come before the first late update, rather than each
  // object finishing its frame in turn.
  EXPECT_EQ(take(), (V{"p.update", "c.update", "p.late", "c.late"}));
}

// Families small and large: an enabling step that moves a later sibling away keeps the walk from
// reaching it, and nested walks over large families keep their places.
TEST_F(LifecycleTest, ActivationWalksTheChildrenAsTheyWereAndSkipsOnesMovedAway) {
  class Mover : public Behaviour {
   public:
    Transform* target = nullptr;
    Transform* to = nullptr;
    void onEnable() override { target->setParent(to); }
  };
  for (int kids : {2, 6}) {
    SCOPED_TRACE(kids);
    // The shelf is inactive, so the child moved there stays inactive too. Were it active, the move
    // itself would enable the child.
    auto& shelf = world.createObject("shelf");
    shelf.setActive(false);
    auto& root = world.createObject("root");
    root.setActive(false);
    std::vector<GameObject*> children;
    V want;
    for (int i = 0; i < kids; ++i) {
      auto& c = world.createObject("c", &root.transform());
      std::string name = "c" + std::to_string(i);
      // The label can be set after adding here, since the root is inactive and the probe has noted
      // nothing yet.
      probeOn(c, "").label = name;
      // The last child and its own children are left out of the expected list, as they will be
      // moved away. The rest is depth first: c0, then c0g0, c0g1 and so on, then c1.
      if (i + 1 < kids) want.insert(want.end(), {name + ".create", name + ".enable"});
      for (int j = 0; j < kids; ++j) {
        std::string g = name + "g" + std::to_string(j);
        probeOn(world.createObject("g", &c.transform()), "").label = g;
        if (i + 1 < kids) want.insert(want.end(), {g + ".create", g + ".enable"});
      }
      children.push_back(&c);
    }
    // Added after the probe on the same object, so c0 notes its enable and then the mover takes
    // the last child off the root while the walk is still at c0. With two children the journal
    // holds c0, c0g0 and c0g1, and nothing of c1.
    auto& mover = children[0]->addComponent<Mover>();
    mover.target = &children.back()->transform();
    mover.to = &shelf.transform();
    take();
    root.setActive(true);
    EXPECT_EQ(take(), want);
    EXPECT_FALSE(children.back()->activeInHierarchy());
    EXPECT_EQ(children.back()->transform().parent(), &shelf.transform());
  }
}

TEST_F(LifecycleTest, ObjectCreatedInactiveIsCreatedAtFirstActivation) {
  auto& g = world.createObject("A");
  g.setActive(false);
  probeOn(g, "a");
  EXPECT_EQ(take(), V{});
  g.setActive(true);
  EXPECT_EQ(take(), (V{"a.create", "a.enable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsCreatedButNotEnabledOrStarted) {
  auto& g = world.createObject("A");
  auto& p = probeOn(g, "a");
  world.step(0.25f);
  take();
  // The first step has already started the probe, so enabling it again gives a lone enable and no
  // second start.
  p.setEnabled(false);
  EXPECT_EQ(take(), (V{"a.disable"}));
  world.step(0.25f);
  EXPECT_EQ(take(), V{});
  p.setEnabled(true);
  EXPECT_EQ(take(), (V{"a.enable"}));
}

// A behaviour that makes another object during its frame step.
class Spawner : public Behaviour {
  SW_TYPE(Spawner)
 public:
  bool done = false;

 protected:
  void onUpdate() override {
    // Limits the spawner to one object. Without it the second step would add another create and
    // enable to the journal.
    if (done) return;
    done = true;
    auto& g = world().createObject("late");
    g.addComponent<Probe>();
  }
};
SW_REGISTER(Spawner, Behaviour) {}

TEST_F(LifecycleTest, ObjectsMadeDuringAFrameTakeTheirStepsFromTheNextFrame) {
  auto& g = world.createObject("S");
  g.addComponent<Spawner>();
  world.step(0.25f);
  // The new object is created and enabled at once, inside the running frame, but its start, update
  // and late update wait for the next one.
  EXPECT_EQ(take(), (V{"probe.create", "probe.enable"}));
  world.step(0.25f);
  EXPECT_EQ(take(), (V{"probe.start", "probe.update", "probe.late"}));
}

TEST_F(LifecycleTest, ClockScalesFrameTimeAndRunsFixedPhysicsSteps) {
  class Stepper : public Behaviour {
   public:
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
  };
  auto& g = world.createObject("A");
  auto& s = g.addComponent<Stepper>();
  // A step of no length lets the behaviour start without moving the clock, so the counts below
  // begin from time 0.
  world.step(0.0f);  // start
  world.step(0.1f);
  // Five steps in 0.1 seconds fits a fixed step of 0.02.
  EXPECT_EQ(s.steps, 5);
  EXPECT_FLOAT_EQ(world.deltaTime(), 0.1f);
  world.setTimeScale(0);
  // With a time scale of 0 the frame still runs, but its delta is 0: no physics step is taken and
  // the time stays at 0.1.
  world.step(0.1f);
  EXPECT_EQ(s.steps, 5);
  EXPECT_EQ(world.deltaTime(), 0.0f);
  EXPECT_NEAR(world.time(), 0.1, 1e-6);
  world.setTimeScale(1);
  world.step(5.0f);  // one frame's time is capped
  // Of the 5 seconds asked for, only Clock::kMaxDeltaTime is added to the 0.1 already there.
  EXPECT_NEAR(world.time(), 0.1 + Clock::kMaxDeltaTime, 1e-6);
}

TEST_F(LifecycleTest, FindByTagAndTypeSeeOnlyActiveObjects) {
  auto& a = world.createObject("A");
  a.setTag("Player");
  auto& b = world.createObject("B");
  b.setTag("Player");
  probeOn(b, "b");
  // Both objects carry the tag, and the one created first is returned. Once it is inactive, the
  // lookup passes on to the second.
  EXPECT_EQ(world.findWithTag("Player"), &a);
  a.setActive(false);
  EXPECT_EQ(world.findWithTag("Player"), &b);
  std::vector<GameObject*> all;
  world.findAllWithTag("Player", all);
  EXPECT_EQ(all.size(), 1u);
  EXPECT_NE(world.findFirst<Probe>(), nullptr);
  b.setActive(false);
  EXPECT_EQ(world.findFirst<Probe>(), nullptr);
  // Passing true makes the search include inactive objects.
  EXPECT_NE(world.findFirst<Probe>(true), nullptr);
}

// Lookups by tag follow retagging, give creation order whatever order the tags were set in, and
// forget destroyed objects, before and after the dead are collected.
TEST_F(LifecycleTest, TagLookupsFollowRetaggingInCreationOrder) {
  std::vector<GameObject*> made;
  for (int i = 0; i < 6; ++i) made.push_back(&world.createObject("O" + std::to_string(i)));
  // Tagged in the order 4, 1, 5, 2. After 5 moves to "Wall" and 1 goes back to "Untagged", the
  // gates are 2 and 4, listed by creation and not by when they were tagged. Objects 0 and 3 were
  // never tagged, which shows that "Untagged" is the starting tag.
  for (int i : {4, 1, 5, 2}) made[i]->setTag("Gate");
  made[5]->setTag("Wall");
  made[1]->setTag("Untagged");
  auto all = [&](std::string_view tag) {
    std::vector<GameObject*> out;
    world.findAllWithTag(tag, out);
    return out;
  };
  using G = std::vector<GameObject*>;
  EXPECT_EQ(all("Gate"), (G{made[2], made[4]}));
  EXPECT_EQ(all("Wall"), (G{made[5]}));
  EXPECT_EQ(all("Untagged"), (G{made[0], made[1], made[3]}));
  // No step has run yet, so the object is only marked as destroyed, but the lookup must already
  // pass over it.
  world.destroy(*made[2]);
  EXPECT_EQ(world.findWithTag("Gate"), made[4]);
  for (int i = 0; i < 300; ++i) world.destroy(world.createObject("X"));
  world.step(0.02f);  // enough dead to be collected
  GameObject& late = world.createObject("Late");
  late.setTag("Gate");
  // Tagged last but created first, so it must come out ahead of made[4] and the late object.
  made[0]->setTag("Gate");
  EXPECT_EQ(all("Gate"), (G{made[0], made[4], &late}));
  EXPECT_EQ(all("Untagged"), (G{made[1], made[3]}));
}

TEST_F(LifecycleTest, RefsKnowWhenTheirObjectIsDestroyed) {
  auto& g = world.createObject("A");
  auto& p = probeOn(g, "a");
  Ref<GameObject> ro = &g;
  Ref<Probe> rp = &p;
  EXPECT_TRUE(ro);
  world.destroy(g);
  EXPECT_TRUE(g.destroyed());
  EXPECT_TRUE(rp);  // still there until the end of the frame
  world.step(0.25f);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_EQ(world.findByName("A"), nullptr);
}

// Children stay in the order they joined as others leave from the front, the middle and the end,
// through re-parenting and destruction, in small and in larger families.
TEST(TransformTest, ChildrenKeepTheirOrderAsOthersLeave) {
  World world(nullptr);
  auto& p = world.createObject("P");
  auto& elsewhere = world.createObject("E");
  std::vector<GameObject*> kids;
  for (int i = 0; i < 6; ++i) kids.push_back(&world.createObject(std::to_string(i), &p.transform()));
  // Joins the children's names in list order, so "134" means children 1, 3 and 4 in that order.
  auto names = [&] {
    std::string out;
    for (Transform* c : p.transform().children()) out += c->gameObject().name();
    return out;
  };
  EXPECT_EQ(names(), "012345");
  kids[2]->transform().setParent(&elsewhere.transform());
  world.destroy(*kids[0]);
  // Child 0 leaves its parent's list only when the destruction is carried out at the end of this
  // step. With 2 moved away as well, 1345 remain, and taking 5 off the end leaves 134.
  world.step(0.25f);
  kids[5]->transform().setParent(nullptr);
  EXPECT_EQ(names(), "134");
  kids[3]->transform().setParent(nullptr);
  kids[1]->transform().setParent(nullptr);
  EXPECT_EQ(names(), "4");
  // A child that returns joins at the end and does not get its old place back, hence "42".
  kids[2]->transform().setParent(&p.transform());
  EXPECT_EQ(names(), "42");
  EXPECT_EQ(p.transform().child(1), &kids[2]->transform());
  EXPECT_EQ(elsewhere.transform().childCount(), 0);
}

TEST(TransformTest, HierarchyDirectionsAndRotationHelpers) {
  World world(nullptr);
  auto& p = world.createObject("P");
  auto& c = world.createObject("C", &p.transform());
  p.transform().setPosition({10, 0, 0});
  p.transform().setRotation(Quat::euler(0, 90, 0));
  // The parent's quarter turn about y carries the child's local +z onto world +x, so 2 units ahead
  // of a parent at x = 10 is x = 12.
  c.transform().setLocalPosition({0, 0, 2});
  EXPECT_EQ(c.transform().position(), Vec3(12, 0, 0));  // forward of a 90 degree turn is +x
  EXPECT_EQ(p.transform().forward(), Vec3(1, 0, 0));
  EXPECT_EQ(p.transform().find("C"), &c.transform());
  EXPECT_EQ(p.transform().child(0), &c.transform());
  c.transform().setParent(nullptr);  // keeps its world placement
  EXPECT_EQ(c.transform().position(), Vec3(12, 0, 0));
  // The target lies 5 units along -z from the child, so only the direction (0, 0, -1) is left in
  // forward().
  c.transform().lookAt(Vec3(12, 0, -5));
  EXPECT_EQ(c.transform().forward(), Vec3(0, 0, -1));
  // Rotations are kept of unit length, however they are given.
  for (Quat q : {Quat{0, 0, 0, 2}, Quat{0, 0.5f, 0, 0}, Quat{0, 0, 0, 1}}) {
    p.transform().setRotation(q);
    c.transform().setLocalRotation(q);
    for (Quat got : {p.transform().localRotation(), c.transform().localRotation()})
      EXPECT_FLOAT_EQ(Quat::dot(got, got), 1.0f);
  }
  // The last rotation given was the identity, so w must come back as exactly 1.
  EXPECT_EQ(p.transform().localRotation().w, 1.0f);
  // Spherical interpolation clamps its factor.
  Quat a = Quat::identity(), b = Quat::euler(0, 90, 0);
  // A factor of 2 acts as 1 and gives b; a factor of -1 acts as 0 and gives a.
  EXPECT_NEAR(Quat::angle(Quat::slerp(a, b, 2.0f), b), 0.0f, 1e-3f);
  EXPECT_NEAR(Quat::angle(Quat::slerp(a, b, -1.0f), a), 0.0f, 1e-3f);
  EXPECT_NEAR(Quat::angle(Quat::slerp(a, b, 0.5f), Quat::euler(0, 45, 0)), 0.0f, 1e-2f);
  // Equality is within a squared distance of 1e-10.
  EXPECT_TRUE(Vec3(1, 2, 3) == Vec3(1, 2, 3.000005f));
  // A difference of 0.0001 squares to 1e-8, above the limit, while 0.000005 above squares to
  // 2.5e-11, below it.
  EXPECT_FALSE(Vec3(1, 2, 3) == Vec3(1, 2, 3.0001f));
}

}  // namespace
