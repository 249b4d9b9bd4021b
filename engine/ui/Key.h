#pragma once

namespace sw {

// The keys the game reads (desktop and test front-ends; phones have only touch).
enum class Key { Up, Down, Left, Right, W, A, S, D, Space, Escape, Enter, Digit1, Digit2, Digit3 };
inline constexpr int kKeyCount = 14;

}  // namespace sw
