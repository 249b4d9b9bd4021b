/*
 * Loads a scene whose first object looks up a tag from its own creation and enabling hooks, and
 * checks which objects it finds then and once the load is over. Each hook adds one line to the
 * shared journal, which the test empties before loading and compares as a whole afterwards.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/content/Content.h"

using namespace sw;
using namespace sw::test;

namespace {

// Notes which objects a tag lookup finds at the creation and enabling steps.
class TagSeeker : public Behaviour {
  SW_TYPE(TagSeeker)
 public:
  std::string seek;

 protected:
  void note(const char* moment) {
    std::vector<GameObject*> all;
    world().findAllWithTag(seek, all);
    std::string line = std::string(moment) + ":";
    for (auto* g : all) line += " " + g->name();
    GameObject* first = world().findWithTag(seek);
    line += " | first " + (first ? first->name() : std::string("none"));
    journal().push_back(line);
  }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
};

SW_REGISTER(TagSeeker, Behaviour) { t.field("seek", &TagSeeker::seek); }

// Seeker comes first, so every match stands after it. Hidden is inactive itself and UnderClosed
// sits below an inactive parent, which leaves only Later and Nested to be found.
const std::map<std::string, std::string> kFiles = {
    {"project.json", R"({"tags": ["Target"]})"},
    {"scenes/Level.json", R"({"objects": [
      {"name": "Seeker", "components": [{"type": "TagSeeker", "seek": "Target"}]},
      {"name": "Hidden", "tag": "Target", "active": false},
      {"name": "Closed", "active": false, "children": [{"name": "UnderClosed", "tag": "Target"}]},
      {"name": "Later", "tag": "Target"},
      {"name": "Group", "children": [{"name": "Nested", "tag": "Target"}]}
    ]})"},
};

TEST(SceneLoadLookup, TagLookupsWhileASceneLoadsFindWhatItsDataHoldsActiveWhereverItStands) {
  auto content = Content::fromFiles(kFiles);
  World world(content.get());
  journal().clear();
  ASSERT_TRUE(world.loadSceneNow("Level"));
  std::vector<std::string> expected = {"create: Later Nested | first Later", "enable: Later Nested | first Later"};
  EXPECT_EQ(journal(), expected);

  // Once loaded, lookups see what is active, as always.
  world.findByName("Later")->setActive(false);
  EXPECT_EQ(world.findWithTag("Target"), world.findByName("Nested"));
  world.findByName("Hidden")->setActive(true);
  // Hidden stands before Nested in the scene, so once active it becomes the first match.
  EXPECT_EQ(world.findWithTag("Target"), world.findByName("Hidden"));
}

}  // namespace
