#pragma once

namespace sw {

// The persistent data folder: IndexedDB mounted at /persistent. The page loads it before the game
// starts; install() has it written back after every change the engine's file helpers make there,
// at most one write-back at a time (another change during one is written back when it ends). A
// save that goes around the helpers must ask for a write-back with markDirty().
class WebStorage {
 public:
  static constexpr const char* kFolder = "/persistent";
  static void install();
  static void markDirty();
  // Starts a write-back now if anything changed (the page does this when hidden or closed).
  static void flush();
};

}  // namespace sw
