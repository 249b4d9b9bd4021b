#pragma once
#include "engine/reflect/FieldTypes.h"

namespace sw {

// The keys the game reads (desktop and test front-ends; phones have only touch). None is for a
// button that no key clicks; it is never pressed.
enum class Key {
  Up,
  Down,
  Left,
  Right,
  W,
  A,
  S,
  D,
  Space,
  Escape,
  Enter,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  L,
  None
};
inline constexpr int kKeyCount = 17;
SW_ENUM(Key, "Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space", "Escape", "Enter", "1", "2", "3",
        "4", "5", "L", "None")

}  // namespace sw
