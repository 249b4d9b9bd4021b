#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIHitTest.h"

using namespace sw;
using namespace sw::test;

namespace {

using LayoutTest = UiFixture;

void expectRect(const Rect& r, Rect want) {
  EXPECT_NEAR(r.x, want.x, 0.01f);
  EXPECT_NEAR(r.y, want.y, 0.01f);
  EXPECT_NEAR(r.w, want.w, 0.01f);
  EXPECT_NEAR(r.h, want.h, 0.01f);
}

TEST_F(LayoutTest, AnchoredElementsFollowTheScreenInBothOrientations) {
  canvas->matchWidthOrHeight = 0;  // keep the width: a portrait screen scales by 1080 / 1920
  // A corner badge: pinned 20 units in from the top-right corner.
  auto& badge = element("Badge", {1, 1}, {1, 1}, {-20, -20}, {200, 100}, nullptr, {1, 1});
  // The left half, 40 units narrower and shorter than its region, with a bar along its bottom.
  auto& panel = element("Panel", {0, 0}, {0.5f, 1}, {0, 0}, {-40, -40});
  auto& bar = element("Bar", {0, 0}, {1, 0}, {0, 10}, {0, 50}, &panel.gameObject(), {0.5f, 0});

  input.setScreenSize({1920, 1080});
  expectRect(badge.screenRect(), {1700, 960, 200, 100});
  expectRect(panel.screenRect(), {20, 20, 920, 1040});
  expectRect(bar.screenRect(), {20, 30, 920, 50});

  input.setScreenSize({1080, 1920});
  const float s = 1080.0f / 1920;
  EXPECT_NEAR(badge.scale(), s, 1e-5f);
  expectRect(badge.screenRect(), {1080 - 20 * s - 200 * s, 1920 - 20 * s - 100 * s, 200 * s, 100 * s});
  expectRect(panel.screenRect(), {20 * s, 20 * s, 540 - 40 * s, 1920 - 40 * s});
  expectRect(bar.screenRect(), {20 * s, 20 * s + 10 * s, 540 - 40 * s, 50 * s});
}

TEST_F(LayoutTest, ScaleModeMatchesWidthHeightOrABlend) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  } cases[] = {
      {{3840, 1080}, 0, 2},
      {{3840, 1080}, 1, 1},
      {{3840, 1080}, 0.5f, 1.41421f},
      {{960, 2160}, 0, 0.5f},
      {{960, 2160}, 1, 2},
      {{960, 2160}, 0.5f, 1},
      {{1920, 1080}, 0.3f, 1},
      {{2400, 1080}, 2, 1} /* match past 1 is height */,
  };
  for (auto& c : cases)
    EXPECT_NEAR(Canvas::scaleFactorFor(c.screen, {1920, 1080}, c.match), c.scale, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST_F(LayoutTest, HitTestingTakesTheTopmostActiveTarget) {
  auto& back = element("Back", {0, 0}, {1, 1}, {}, {});
  back.gameObject().addComponent<Image>();
  auto& under = element("Under", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
  under.gameObject().addComponent<Image>();
  auto& over = element("Over", {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {200, 200});
  auto& overImage = over.gameObject().addComponent<Image>();
  // A child is drawn after its parent, so it is on top of it.
  auto& child = element("Child", {0, 0}, {0, 0}, {20, 20}, {40, 40}, &under.gameObject(), {0, 0});
  child.gameObject().addComponent<Image>();

  Vec2 centre{960, 540};
  EXPECT_EQ(UIHitTest::topmost(world, centre), &over);       // later sibling
  EXPECT_EQ(UIHitTest::topmost(world, {870, 450}), &under);  // only the earlier one is there
  EXPECT_EQ(UIHitTest::topmost(world, {885, 465}), &child);
  EXPECT_EQ(UIHitTest::topmost(world, {10, 10}), &back);

  overImage.raycastTarget = false;  // drawn, but lets pointers through
  EXPECT_EQ(UIHitTest::topmost(world, centre), &under);
  overImage.raycastTarget = true;
  over.gameObject().setActive(false);
  EXPECT_EQ(UIHitTest::topmost(world, centre), &under);
  under.gameObject().setActive(false);  // and its child goes with it
  EXPECT_EQ(UIHitTest::topmost(world, {885, 465}), &back);

  // A canvas sorted higher takes pointers before one made earlier.
  auto& top = world.createObject("Top");
  top.addComponent<Canvas>().sortOrder = 5;
  auto& topRect = top.addComponent<UIRect>();
  auto& cover = element("Cover", {0, 0}, {1, 1}, {}, {}, &top);
  cover.gameObject().addComponent<Image>();
  EXPECT_EQ(UIHitTest::topmost(world, {10, 10}), &cover);
  top.getComponent<Canvas>()->sortOrder = -1;
  EXPECT_EQ(UIHitTest::topmost(world, {10, 10}), &back);
  (void)topRect;
}

TEST_F(LayoutTest, ClippingParentHidesChildrenOutsideIt) {
  auto& view = element("View", {0, 0}, {0, 0}, {0, 0}, {400, 400}, nullptr, {0, 0});
  view.clipChildren = true;
  auto& wide = element("Wide", {0, 0}, {0, 0}, {0, 0}, {800, 400}, &view.gameObject(), {0, 0});
  wide.gameObject().addComponent<Image>();
  EXPECT_EQ(UIHitTest::topmost(world, {300, 100}), &wide);
  EXPECT_EQ(UIHitTest::topmost(world, {600, 100}), nullptr);
  view.clipChildren = false;
  EXPECT_EQ(UIHitTest::topmost(world, {600, 100}), &wide);
}

}  // namespace
