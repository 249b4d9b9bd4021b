/*
 * Drives a scroller of three full-screen pages with pointer input and checks where it comes to
 * rest and which play buttons click. The fixture starts on the middle page with time stopped, so
 * each swipe and each settling runs at time scale 0. Tests queue pointer events, run frames, let
 * the pages settle and then read positions and the list of clicks.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageScroller.h"

using namespace sw;
using namespace sw::test;

namespace {

struct PageScrollerTest : UiFixture {
  PageScroller* pages = nullptr;
  std::vector<int> clicks;

  // The pages are in place and startingPage is set before the scroller joins the view. Moving p
  // empties it, so the pointer kept in pages comes from the returned reference.
  void SetUp() override {
    UiFixture::SetUp();
    auto& view = element("Levels", {0, 0}, {1, 1}, {}, {});
    view.clipChildren = true;
    for (int i = 0; i < 3; ++i) {
      auto& page = element(("Page" + std::to_string(i)).c_str(), {0, 0}, {1, 1}, {}, {}, &view.gameObject());
      page.gameObject().addComponent<Image>();
      auto& play = element("Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200}, &page.gameObject());
      // i is captured by value, so each button records its own page.
      play.gameObject().addComponent<Button>().addListener([this, i] { clicks.push_back(i); });
    }
    auto p = std::make_unique<PageScroller>();
    p->startingPage = 1;
    pages = static_cast<PageScroller*>(&view.gameObject().addComponent(std::move(p)));
    world.setTimeScale(0);  // the menu scrolls while the game is paused
    frame();
  }
  // Stops after 120 frames, so pages that never come to rest fail the test instead of hanging it.
  void settle() {
    for (int i = 0; i < 120 && pages->settling(); ++i) frame();
    EXPECT_FALSE(pages->settling());
  }
  // Left edge of page i in pixels: 0 for the page in view, 1920 for the one after it.
  float pageX(int i) {
    return pages->transform().child(i)->gameObject().getComponent<UIRect>()->screenRect().x;
  }
};

TEST_F(PageScrollerTest, SwipesSnapToAPageOnRelease) {
  EXPECT_EQ(pages->pageCount(), 3);
  EXPECT_EQ(pages->currentPage(), 1);
  EXPECT_NEAR(pageX(1), 0, 1e-3f);
  EXPECT_NEAR(pageX(2), 1920, 1e-3f);

  // A page is 1920 pixels wide. A drag of -500 moves only about 0.26 of a page yet goes on, so
  // release is not plain rounding; -3072 from page 0 reaches 1.6, which lands on 2.
  struct Case {
    const char* what;
    int from;
    float dx;  // pixels; left is towards the next page
    int to;
  } cases[] = {
      {"short drag springs back", 1, -150, 1},
      {"swipe past the threshold goes on", 1, -500, 2},
      {"swipe back", 2, 500, 1},
      {"long drag lands on the nearest", 0, -1920 * 1.6f, 2},
      {"past the last page stays on it", 2, -900, 2},
      {"past the first page stays on it", 0, 900, 0},
  };
  for (auto& c : cases) {
    // setPage jumps without settling, so no case depends on where the last one ended.
    pages->setPage(c.from);
    swipe(1, {1000, 800}, {1000 + c.dx, 800});
    EXPECT_TRUE(pages->settling() || pages->position() == float(c.to)) << c.what;
    settle();
    EXPECT_EQ(pages->currentPage(), c.to) << c.what;
    EXPECT_EQ(pages->position(), float(c.to)) << c.what;
    EXPECT_NEAR(pageX(c.to), 0, 1e-3f) << c.what;
  }
  EXPECT_TRUE(clicks.empty());  // swipes that began on a play button do not press it
}

TEST_F(PageScrollerTest, PagesFollowTheFingerAndTheirButtonsStillClick) {
  auto* play1 = pages->transform().find("Page1/Play")->gameObject().getComponent<Button>();
  input.pointerDown(1, {1000, 540});  // on page 1's play button
  frame();
  EXPECT_TRUE(play1->pressed());
  input.pointerMove(1, {1000 - 480, 540});
  frame();
  EXPECT_TRUE(pages->dragging());
  EXPECT_FALSE(play1->pressed());  // the swipe took the pointer from the button
  // 480 of 1920 pixels is a quarter page, so 1 + 0.25; page 2 then starts at (2 - 1.25) * 1920 =
  // 1440.
  EXPECT_NEAR(pages->position(), 1.25f, 1e-5f);
  EXPECT_NEAR(pageX(2), 1920 * 0.75f, 1e-3f);
  input.pointerUp(1, {1000 - 480, 540});
  frame();
  settle();

  // A tap, with a wobble under the drag threshold, clicks the button of the page shown.
  input.pointerDown(1, {960, 540});
  input.pointerMove(1, {966, 540});
  input.pointerUp(1, {966, 540});
  frame();
  EXPECT_EQ(clicks, std::vector<int>{2});

  pages->setPage(7);  // jumps, clamped to the last page
  EXPECT_EQ(pages->currentPage(), 2);
  EXPECT_FALSE(pages->settling());
  pages->setPage(0);
  // Read with no frame in between: the jump moves the pages at once.
  EXPECT_NEAR(pageX(0), 0, 1e-3f);
  tap(1, {960, 540});
  EXPECT_EQ(clicks, (std::vector<int>{2, 0}));
}

}  // namespace
