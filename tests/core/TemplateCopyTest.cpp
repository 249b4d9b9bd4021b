#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/content/Content.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

using namespace sw;
using namespace sw::test;

namespace {

// Copies of a template that come and go: the world reuses what collected objects leave behind, and a
// new copy must show nothing of the one before.
TEST(TemplateCopyTest, CopiesMadeAfterOthersWereCollectedStartClean) {
  auto c = Content::fromFiles({{"templates/Pawn.json", R"({
        "name": "Pawn", "components": [{"type": "Probe", "label": "pawn"}],
        "children": [{"name": "Eye", "position": [0, 1, 0], "components": [{"type": "Probe", "label": "eye"}]}]
      })"}});
  World w(c.get());
  const ObjectTemplate& pawn = *c->findTemplate("Pawn");
  GameObject& a = w.instantiate(pawn, {1, 0, 0}, Quat::identity());
  // Marks a fresh copy must not inherit: tag, layer, an extra behaviour and child, a child switched off.
  a.setTag("Enemy");
  a.setLayer(3);
  a.addComponent<Probe>().label = "extra";
  w.createObject("Extra", &a.transform()).addComponent<Probe>();
  GameObject& eye = a.transform().child(0)->gameObject();
  eye.setActive(false);
  Ref<GameObject> oldRoot = &a, oldEye = &eye;
  uint64_t lastId = w.objects().back()->id();
  w.destroy(a);
  w.step(0.25f);  // destroyed, and with the whole world gone, collected
  ASSERT_FALSE(oldRoot);
  ASSERT_TRUE(w.objects().empty());

  journal().clear();
  for (int i = 0; i < 3; ++i) {
    GameObject& b = w.instantiate(pawn, {2, 0, 0}, Quat::identity());
    EXPECT_GT(b.id(), lastId);
    lastId = w.objects().back()->id();
    EXPECT_EQ(b.tag(), "Untagged");
    EXPECT_EQ(b.layer(), 0);
    EXPECT_FALSE(b.destroyed());
    ASSERT_EQ(b.components().size(), 1u);
    EXPECT_EQ(b.getComponent<Probe>()->label, "pawn");
    EXPECT_EQ(b.transform().parent(), nullptr);
    ASSERT_EQ(b.transform().childCount(), 1);
    GameObject& kid = b.transform().child(0)->gameObject();
    EXPECT_EQ(kid.name(), "Eye");
    EXPECT_TRUE(kid.activeInHierarchy());
    EXPECT_EQ(kid.transform().childCount(), 0);
    EXPECT_EQ(kid.transform().position(), Vec3(2, 1, 0));
  }
  EXPECT_EQ(w.objects().size(), 6u);
  EXPECT_EQ(journal(), (std::vector<std::string>{"pawn.create", "pawn.enable", "eye.create", "eye.enable",
                                                 "pawn.create", "pawn.enable", "eye.create", "eye.enable",
                                                 "pawn.create", "pawn.enable", "eye.create", "eye.enable"}));
  EXPECT_FALSE(oldRoot);  // a copy may sit where the old one was: references to the old stay empty
  EXPECT_FALSE(oldEye);
}

}  // namespace
