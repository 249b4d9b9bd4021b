#include "UiFixture.h"

using namespace sw;
using namespace sw::test;

namespace {

using InputTest = UiFixture;

TEST_F(InputTest, EventsWaitForTheNextFrameAndKeepTheirOrder) {
  input.keyDown(Key::Space);
  input.pointerDown(3, {10, 20});
  EXPECT_FALSE(input.keyHeld(Key::Space));
  EXPECT_TRUE(input.pointers().empty());
  frame();
  EXPECT_TRUE(input.keyHeld(Key::Space));
  EXPECT_TRUE(input.keyPressed(Key::Space));
  ASSERT_EQ(input.pointers().size(), 1u);
  EXPECT_EQ(input.pointer(3)->position, Vec2(10, 20));
  EXPECT_FALSE(input.pointerOnUI(3));  // nothing on the canvas to land on

  frame();
  EXPECT_TRUE(input.keyHeld(Key::Space));
  EXPECT_FALSE(input.keyPressed(Key::Space));  // only on the frame it went down

  // Down and up within one frame: pressed and released that frame, not held after.
  input.keyDown(Key::Escape);
  input.keyUp(Key::Escape);
  input.pointerDown(4, {5, 5});
  input.pointerMove(3, {30, 40});
  input.pointerUp(3, {30, 40});
  frame();
  EXPECT_TRUE(input.keyPressed(Key::Escape));
  EXPECT_TRUE(input.keyReleased(Key::Escape));
  EXPECT_FALSE(input.keyHeld(Key::Escape));
  ASSERT_EQ(input.pointers().size(), 1u);
  EXPECT_EQ(input.pointers()[0].id, 4);
  EXPECT_EQ(input.pointer(3), nullptr);

  // Strays are ignored: a move or up of a pointer that is not down.
  input.pointerMove(9, {1, 1});
  input.pointerUp(9, {1, 1});
  input.pointerCancel(4);
  frame();
  EXPECT_TRUE(input.pointers().empty());
}

}  // namespace
