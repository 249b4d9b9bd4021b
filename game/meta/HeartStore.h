#pragma once

namespace sw {

class IntVariable;
class World;

// The heart count outlives a run in the preference "hearts": every change is written at once,
// and each scene that spends or grants hearts reads it back first.
class HeartStore {
 public:
  static constexpr const char* kKey = "hearts";
  static void load(World& world, IntVariable& hearts);
  static void save(World& world, const IntVariable& hearts);
};

}  // namespace sw
