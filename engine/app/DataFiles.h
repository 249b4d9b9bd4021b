#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/app/IoResult.h"
#include "engine/scene/Subsystem.h"

namespace sw {

// Files of the game's own under the App's data folder, named by paths relative to it
// ("game_save/unlockedLevels.txt"). Without a data folder they live in memory for the run, so
// that a simulation can save and load as a play-through does. Writes are whole or not at all, and
// each is noted for the run's report.
class DataFiles : public Subsystem {
 public:
  struct Written {
    std::string name;
    std::uintmax_t size;
  };

  explicit DataFiles(World& w) : Subsystem(w) {}

  bool folderExists(const std::string& folder) const;
  IoResult createFolder(const std::string& folder);
  bool exists(const std::string& name) const;
  // The folder of the file must exist, as on disk.
  IoResult write(const std::string& name, const std::vector<std::uint8_t>& bytes);
  // Renames a file over another (replacing it); nothing to do when there is no such file.
  IoResult keepAside(const std::string& name, const std::string& asideName);
  IoResult read(const std::string& name, std::vector<std::uint8_t>& out) const;

  // Every file written during the run, with its last size, in the order first written.
  const std::vector<Written>& written() const { return written_; }

 private:
  std::filesystem::path onDisk(const std::string& name) const;
  static std::string parentOf(const std::string& name);

  std::map<std::string, std::vector<std::uint8_t>> memoryFiles_;
  std::vector<std::string> memoryFolders_;
  std::vector<Written> written_;
};

}  // namespace sw
