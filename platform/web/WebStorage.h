#pragma once

namespace sw {

// The persistent data folder: IndexedDB mounted at /persistent. The page loads it before the game
// starts and writes it back whenever a file in it was written (it watches the file system), at
// most one write-back at a time; another change during one is written back when it ends. A save
// that goes around the file system can ask for a write-back with markDirty().
class WebStorage {
 public:
  static constexpr const char* kFolder = "/persistent";
  static void markDirty();
  // Starts a write-back now if anything changed (the page does this when hidden or closed).
  static void flush();
};

}  // namespace sw
