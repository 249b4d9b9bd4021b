#pragma once

namespace sw {

// The keys the game reads (desktop and test front-ends; phones have only touch).
enum class Key { Up, Down, Left, Right, W, A, S, D, Space, Escape, Enter };
inline constexpr int kKeyCount = 11;

}  // namespace sw
