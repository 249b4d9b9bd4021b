/*
 * Checks the data assets that scenes share: variables, references, events and lists of scene
 * objects. Assets belong to the content and outlive the scenes and worlds that use them, so the
 * tests change a value or register a listener, then load another scene or destroy the world and
 * look at what is left. A reset component puts the values back when its scene loads. The listener
 * tests use a fixture with its own event and a recorder, and pin down the order in which a raise
 * reaches listeners while responses switch some of them on or off.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "game/core/BoolReference.h"
#include "game/core/BoolVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/IntReference.h"
#include "game/core/IntVariable.h"
#include "game/core/ListOfButtons.h"
#include "game/core/ListOfTransforms.h"
#include "game/core/ResetSO.h"

using namespace sw;
using namespace sw::test;

namespace {

// Reset stands before Ui in Level, and a test below relies on it: the reset raises UpdateCurrency
// before the listener on Ui has registered. The reset test also reads its expected values from the
// starting values here.
const std::map<std::string, std::string> kFiles = {
    {"assets/shared.json", R"({"assets": [
      {"name": "Health", "kind": "FloatVariable", "Value": 100},
      {"name": "ActiveEnemies", "kind": "FloatVariable", "Value": 0},
      {"name": "Souls", "kind": "FloatVariable", "Value": 2},
      {"name": "NextWave", "kind": "IntVariable", "Value": 0},
      {"name": "Invincible", "kind": "BoolVariable", "Value": false},
      {"name": "UpdateCurrency", "kind": "GameEvent"},
      {"name": "Changed", "kind": "GameEvent"}
    ]})"},
    {"scenes/Level.json", R"({"objects": [
      {"name": "Reset", "components": [{"type": "ResetSO", "ActiveEnemies": "ActiveEnemies", "nextWave": "NextWave",
        "playerInGameCurrency": "Souls", "isPlayerInvincible": "Invincible", "UpdateCurrency": "UpdateCurrency"}]},
      {"name": "Ui", "components": [{"type": "Recorder"}, {"type": "GameEventListener", "Event": "UpdateCurrency",
        "Response": [{"target": "Ui", "call": "Recorder.Note", "arg": "currency shown"}]}]}
    ]})"},
    {"scenes/Other.json", R"({"objects": [{"name": "Nothing"}]})"},
};

TEST(SharedState, RuntimeValuesSurviveScenesUntilLoadedAgainOrReset) {
  GameWorld g(kFiles);
  auto& hp = g.asset<FloatVariable>("Health");
  EXPECT_EQ(hp.RuntimeValue, 100);
  // The runtime value lives in the asset, not in the scene, so the 37 has to outlast the scene
  // change. The second GameWorld loads its own content from the same files and starts at 100
  // again.
  hp.RuntimeValue = 37;
  ASSERT_TRUE(g.world->loadSceneNow("Other"));
  EXPECT_EQ(hp.RuntimeValue, 37);
  GameWorld fresh(kFiles);
  EXPECT_EQ(fresh.asset<FloatVariable>("Health").RuntimeValue, 100);
}

TEST(SharedState, AListenerGoesFromItsEventWithItsWorld) {
  // The content is held outside both worlds, so both of them use the same event object.
  auto content = Content::fromFiles(kFiles);
  auto* event = content->asset<GameEvent>("UpdateCurrency");
  {
    // The inner block ends the first world while the event lives on. A listener left behind would
    // be called after its object is gone.
    World first(content.get());
    ASSERT_TRUE(first.loadSceneNow("Level"));
    EXPECT_EQ(event->listeners().size(), 1u);
  }
  EXPECT_TRUE(event->listeners().empty());
  World second(content.get());
  ASSERT_TRUE(second.loadSceneNow("Level"));  // its reset raises the event
  // The notes are shared by all recorders, so they are emptied after loading. One note from the
  // next raise then shows that just the second world's listener is registered.
  Recorder::notes().clear();
  event->Raise();
  EXPECT_EQ(Recorder::notes(), std::vector<std::string>{"currency shown"});
}

TEST(SharedState, LevelResetRestoresQuantitiesTimeScaleAndRaisesCurrency) {
  GameWorld g(kFiles);
  // Each quantity is moved off its starting value first, so a reset that skipped one would show: 4
  // back to 0, 50 back to 2, 3 back to 0, and the flag back to false. The time scale of 0 must not
  // hold the reset up, since no step is run.
  g.asset<IntVariable>("NextWave").RuntimeValue = 4;
  g.asset<FloatVariable>("Souls").RuntimeValue = 50;
  g.asset<FloatVariable>("ActiveEnemies").RuntimeValue = 3;
  g.asset<BoolVariable>("Invincible").Value = true;
  g.world->setTimeScale(0);
  Recorder::notes().clear();
  ASSERT_TRUE(g.world->loadSceneNow("Level"));
  EXPECT_EQ(g.asset<IntVariable>("NextWave").RuntimeValue, 0);
  EXPECT_EQ(g.asset<FloatVariable>("Souls").RuntimeValue, 2);
  EXPECT_EQ(g.asset<FloatVariable>("ActiveEnemies").RuntimeValue, 0);
  EXPECT_FALSE(g.asset<BoolVariable>("Invincible").Value);
  EXPECT_EQ(g.world->timeScale(), 1);
  EXPECT_EQ(g.asset<GameEvent>("UpdateCurrency").timesRaised(), 1);
  // The listener comes after the reset in this scene, so it was not yet listening.
  EXPECT_TRUE(Recorder::notes().empty());
}

TEST(SharedState, ResetStopsAtItsFirstMissingAsset) {
  auto files = kFiles;
  // nextWave is left out. The reset handles ActiveEnemies first, reports the missing nextWave and
  // goes no further, so the 3 becomes 0 while Souls stays at 50 and the event is not raised. The
  // scene itself still loads.
  files["scenes/Broken.json"] = R"({"objects": [{"name": "Reset", "components": [{"type": "ResetSO",
    "ActiveEnemies": "ActiveEnemies", "playerInGameCurrency": "Souls", "UpdateCurrency": "UpdateCurrency"}]}]})";
  GameWorld g(files);
  g.asset<FloatVariable>("ActiveEnemies").RuntimeValue = 3;
  g.asset<FloatVariable>("Souls").RuntimeValue = 50;
  LogCapture cap;
  ASSERT_TRUE(g.world->loadSceneNow("Broken"));
  EXPECT_EQ(g.asset<FloatVariable>("ActiveEnemies").RuntimeValue, 0);
  EXPECT_EQ(g.asset<FloatVariable>("Souls").RuntimeValue, 50);
  EXPECT_EQ(g.asset<GameEvent>("UpdateCurrency").timesRaised(), 0);
  EXPECT_TRUE(cap.contains("ResetSO on Reset: nextWave is not set"));
}

TEST(SharedState, ListsShareOneListObject) {
  // A world without content is enough here, since the objects are made by hand.
  World w(nullptr);
  ListOfTransforms lt;
  for (int i = 0; i < 3; ++i) lt.List.push_back(&w.createObject("t").transform());
  // Loading empties a list of transforms, while the list of buttons further down keeps its two
  // entries. In both, RuntimeList refers to the list itself and not to a copy, so ClearList shows
  // through it.
  lt.onAfterLoad();
  EXPECT_TRUE(lt.List.empty());
  EXPECT_EQ(lt.RuntimeList, &lt.List);
  ListOfButtons lb;
  lb.List = {&w.createObject("a"), &w.createObject("b")};
  lb.onAfterLoad();
  EXPECT_EQ(lb.RuntimeList->size(), 2u);
  lb.ClearList();
  EXPECT_TRUE(lb.RuntimeList->empty());
}

// Lists filled by the designer name objects by their path in the scene the asset says; each entry
// reads as its object while that scene is loaded and as nothing otherwise.
TEST(SharedState, ListsFromLevelDataReachIntoTheirSceneWhileItIsLoaded) {
  auto files = kFiles;
  files["assets/lists.json"] = R"({"assets": [
    {"name": "Buttons", "kind": "ListOfButtons", "scene": "Level", "List": ["Ui", "Reset"]},
    {"name": "Points", "kind": "ListOfTransforms", "scene": "Level", "List": ["Ui", "Reset"]}
  ]})";
  GameWorld g(files);
  auto& buttons = g.asset<ListOfButtons>("Buttons");
  auto& points = g.asset<ListOfTransforms>("Points");
  EXPECT_TRUE(points.List.empty());  // emptied after every load, whatever the designer put in
  EXPECT_EQ(points.RuntimeList, &points.List);
  ASSERT_EQ(buttons.RuntimeList, &buttons.List);
  ASSERT_EQ(buttons.List.size(), 2u);
  // Asks the entries afresh on each call, because what an entry gives changes as its scene comes
  // and goes.
  auto read = [&] { return std::vector<GameObject*>{buttons.List[0].get(), buttons.List[1].get()}; };
  EXPECT_EQ(read(), (std::vector<GameObject*>{nullptr, nullptr}));  // not loaded yet
  // The second round shows that an entry finds its object again after the scene was unloaded, and
  // finds the new object, since each load builds the scene anew.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(g.world->loadSceneNow("Level"));
    EXPECT_EQ(read(), (std::vector<GameObject*>{&g.object("Ui"), &g.object("Reset")}));
    ASSERT_TRUE(g.world->loadSceneNow("Other"));
    EXPECT_EQ(read(), (std::vector<GameObject*>{nullptr, nullptr}));
  }
  ASSERT_TRUE(g.world->loadSceneNow("Level"));
  // The list belongs to the content and can still be read after the world is destroyed. Its
  // entries have to give null then, not pointers to destroyed objects.
  g.world.reset();  // the scene goes with its world
  EXPECT_EQ(read(), (std::vector<GameObject*>{nullptr, nullptr}));
  buttons.ClearList();
  EXPECT_TRUE(buttons.RuntimeList->empty());
}

TEST(SharedState, BadSceneReferencesInAListNameFileAssetAndField) {
  // One faulty list and the exact message it has to give. The whole text of asset becomes the file
  // lists.json, as a single asset without an "assets" array around it.
  struct Case {
    const char* asset;
    const char* expect;
    bool atLoad;  // found when the content loads, or only when the scene does
  } cases[] = {
      {R"({"name": "B", "kind": "ListOfButtons", "scene": "Level", "List": ["Ui", "Ui/Ghost"]})",
       "content/assets/lists.json: asset \"B\", field \"List\": no object at path \"Ui/Ghost\" in scene \"Level\"",
       false},
      {R"({"name": "B", "kind": "ListOfTransforms", "scene": "Level", "List": ["Nobody"]})",
       "content/assets/lists.json: asset \"B\", field \"List\": no object at path \"Nobody\" in scene \"Level\"",
       false},
      {R"({"name": "B", "kind": "ListOfButtons", "scene": "Nowhere", "List": ["Ui"]})",
       "content/assets/lists.json: asset \"B\": no scene is named \"Nowhere\"", true},
      {R"({"name": "B", "kind": "ListOfButtons", "List": ["Ui"]})",
       "content/assets/lists.json: asset \"B\", field \"List[0]\": a data asset names the scene its objects "
       "are in with \"scene\"",
       true},
      {R"({"name": "B", "kind": "ListOfButtons", "scene": "Level", "List": ["Ui", 3]})",
       "content/assets/lists.json: asset \"B\", field \"List[1]\": expected a path to a scene object, got the "
       "number 3",
       true},
  };
  for (auto& c : cases) {
    auto files = kFiles;
    files["assets/lists.json"] = c.asset;
    try {
      // Errors that need no look inside a scene, such as an unknown scene name or an entry that is
      // not a path, are thrown here and go straight to the catch below. A path to an object that
      // does not exist gets past this line.
      auto content = Content::fromFiles(files);
      EXPECT_FALSE(c.atLoad) << c.asset;
      World w(content.get());
      LogCapture cap;
      // Other is not the scene the list points into, so the bad path does not stop it from
      // loading. Level fails and logs the message.
      EXPECT_TRUE(w.loadSceneNow("Other"));
      EXPECT_FALSE(w.loadSceneNow("Level"));  // the scene cannot load with a bad reference into it
      EXPECT_TRUE(cap.contains(c.expect)) << c.asset;
      // Checking the scenes has to throw the same message that the failed load logged. The line
      // after it runs only if nothing was thrown.
      content->checkScenes();
      ADD_FAILURE() << "no error for " << c.asset;
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()), c.expect);
    }
  }
}

TEST(SharedState, ReferencesFollowTheirChain) {
  // Makes one link of a chain. With useConstant the link answers with its own value, otherwise it
  // asks next, which may be null.
  auto link = [](bool useConstant, int value, std::shared_ptr<IntReference> next = nullptr) {
    auto r = std::make_shared<IntReference>(value);
    r->UseConstant = useConstant;
    r->Variable = std::move(next);
    return r;
  };
  auto nine = link(true, 9);
  EXPECT_EQ(link(true, 5, nine)->Value(), 5);  // a constant wins even with a Variable set
  // The two outer links hold 0 and pass the question on, so the answer is the 7 at the end.
  auto chain = link(false, 0, link(false, 0, link(true, 7)));
  EXPECT_EQ(chain->Value(), 7);
  int viaConversion = *chain;
  EXPECT_EQ(viaConversion, 7);
  EXPECT_EQ(IntReference(3).Value(), 3);
  BoolReference b;
  EXPECT_FALSE(b.Value());
  b.UseConstant = false;
  b.Variable = std::make_shared<BoolReference>(true);
  EXPECT_TRUE(static_cast<bool>(b));

  LogCapture cap;
  // The link is told not to use its constant and has nothing to follow. It gives 0, not its stored
  // 4, and logs a line.
  EXPECT_EQ(link(false, 4)->Value(), 0);  // broken chain
  // Two links that point at each other. Following them has to end with 0 and one log line, not run
  // on for ever; with the broken chain above that makes the two lines counted at the end.
  auto loop = link(false, 1);
  auto mid = link(false, 2, loop);
  loop->Variable = mid;
  EXPECT_EQ(loop->Value(), 0);
  loop->Variable.reset();  // let the shared pointers go
  EXPECT_EQ(cap.lines().size(), 2u);
}

TEST(SharedState, BoolSetValueCopiesAndRefusesAMissingSource) {
  BoolVariable a, b;
  b.Value = true;
  a.SetValue(&b);
  EXPECT_TRUE(a.Value);
  a.SetValue(&a);
  EXPECT_TRUE(a.Value);
  LogCapture cap;
  // A null source leaves the target as it was, so the value stays true, and one line is logged.
  a.SetValue(static_cast<BoolVariable*>(nullptr));
  EXPECT_TRUE(a.Value);
  EXPECT_EQ(cap.lines().size(), 1u);
}

// A call of GameObject.SetActive(active) on `obj`, as a response would hold it.
ResponseList::Call setActiveCall(GameObject& obj, bool active) {
  ResponseList::Call c;
  c.object = &obj;
  // The method is looked up by name and argument kind together, so the kind set on the argument
  // below has to be the same Bool.
  c.method = GameObject::staticType().findMethod("SetActive", ArgKind::Bool);
  c.arg.kind = ArgKind::Bool;
  c.arg.b = active;
  return c;
}

// A world with one event and one recorder. Listeners are made through listener(), and raise()
// returns the notes of that one raise in the order the responses ran.
struct ListenerTest : ::testing::Test {
  World world{nullptr};
  GameEvent event;
  Recorder* rec = nullptr;
  void SetUp() override {
    rec = &world.createObject("rec").addComponent<Recorder>();
    Recorder::notes().clear();
  }
  GameEventListener& listener(const std::string& name, std::vector<ResponseList::Call> calls = {}) {
    auto& g = world.createObject(name);
    // The object is inactive while the listener is set up, because a listener registers with its
    // event when it becomes active. Added to an active object it would find no Event yet and log
    // that instead.
    g.setActive(false);
    auto& l = g.addComponent<GameEventListener>();
    l.Event = &event;
    // Without calls of its own a listener notes its name, so the notes read as the order of the
    // listeners.
    l.Response.calls = calls.empty() ? std::vector<ResponseList::Call>{noteCall(*rec, name)} : calls;
    g.setActive(true);
    return l;
  }
  std::vector<std::string> raise() {
    Recorder::notes().clear();
    event.Raise();
    return Recorder::notes();
  }
};

using V = std::vector<std::string>;

TEST_F(ListenerTest, NewestListenerFirstAndNoDuplicates) {
  auto& l1 = listener("L1");
  auto& l2 = listener("L2");
  listener("L3");
  // L1 is registered already. A second registration must neither add it twice nor move it to the
  // front.
  event.RegisterListener(&l1);
  EXPECT_EQ(raise(), (V{"L3", "L2", "L1"}));
  l2.gameObject().setActive(false);
  EXPECT_EQ(raise(), (V{"L3", "L1"}));
  // Switching off takes the listener out and switching on adds it as the newest, so L2 now comes
  // before L3 and does not return to its old place.
  l2.gameObject().setActive(true);
  EXPECT_EQ(raise(), (V{"L2", "L3", "L1"}));
  event.UnregisterListener(&l2);
  event.UnregisterListener(&l2);  // not registered: nothing happens
  EXPECT_EQ(raise(), (V{"L3", "L1"}));
}

TEST_F(ListenerTest, AResponseThatSilencesItsOwnListenerDoesNotDisturbThePass) {
  listener("L1");
  listener("L2");
  auto& l3 = listener("L3");
  // L3 runs first and takes itself out during the pass. L2 and L1 still get their turn, and L3 is
  // missing from the next raise.
  l3.Response.calls.push_back(setActiveCall(l3.gameObject(), false));
  EXPECT_EQ(raise(), (V{"L3", "L2", "L1"}));
  EXPECT_EQ(raise(), (V{"L2", "L1"}));
}

TEST_F(ListenerTest, RemovingAnEarlierListenerRunsTheCurrentOneAgain) {
  auto& l1 = listener("L1");
  listener("L2");
  auto& l3 = listener("L3");
  // The pass goes by position from the last listener down. L3 is at 2 of L1, L2, L3; when it
  // removes L1, the list becomes L2, L3 and position 1 is L3 again, then 0 is L2. The second run
  // of L3 switches off L1 once more, which changes nothing.
  l3.Response.calls.push_back(setActiveCall(l1.gameObject(), false));
  EXPECT_EQ(raise(), (V{"L3", "L3", "L2"}));
}

TEST_F(ListenerTest, ListenerEnabledDuringAPassWaitsForTheNextRaise) {
  auto& g = world.createObject("late");
  g.setActive(false);
  auto& late = g.addComponent<GameEventListener>();
  late.Event = &event;
  late.Response.calls = {noteCall(*rec, "late")};
  // The late listener is added behind the position the pass has reached, so the pass, which goes
  // downwards, does not meet it. On the next raise it is the newest and comes first.
  listener("L1", {noteCall(*rec, "L1"), setActiveCall(g, true)});
  EXPECT_EQ(raise(), (V{"L1"}));
  EXPECT_EQ(raise(), (V{"late", "L1"}));
}

TEST_F(ListenerTest, ListenerWithoutEventIsReportedAndRaisingNothingIsHarmless) {
  LogCapture cap;
  auto& g = world.createObject("lonely");
  // The object is active, so the listener looks for its event as soon as it is added and logs that
  // there is none.
  g.addComponent<GameEventListener>();
  EXPECT_EQ(cap.lines().size(), 1u);
  EXPECT_EQ(raise(), V{});
}

}  // namespace
