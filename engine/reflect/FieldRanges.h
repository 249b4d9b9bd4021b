#pragma once
// Bounds that designer fields share, so that every field of a kind is held to the same range.

namespace sw::ranges {

// Counts, pool amounts, particles and the like.
inline constexpr double kCount = 100000;
// Positions, sizes, radii and distances, in world units: the level's bounds.
inline constexpr double kExtent = 10000;
// An object's scale, on each axis.
inline constexpr double kScale = 1000;
// Durations and intervals, in seconds.
inline constexpr double kDuration = 86400;
// Events per second.
inline constexpr double kRate = 10000;
// Speeds in units or degrees per second.
inline constexpr double kSpeed = 100000;
// Health, damage and money.
inline constexpr double kAmount = 1e9;

}  // namespace sw::ranges
