#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/app/IoResult.h"

namespace sw {

// Where the game keeps what must outlive a session: saves, preferences, the analytics log.
class DataFolder {
 public:
  using EnvLookup = std::function<const char*(const char*)>;

  explicit DataFolder(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }
  // Creates the folder (and its parents) when missing.
  IoResult ensure() const;

  // This user's data folder: $XDG_DATA_HOME/soulward, else $HOME/.local/share/soulward. Empty when
  // neither variable gives an absolute path. The lookup stands in for getenv in tests.
  static std::filesystem::path userDefault();
  static std::filesystem::path userDefault(const EnvLookup& env);

  // The value of "--data-dir PATH" or "--data-dir=PATH" on the command line; the last one wins.
  // A "--data-dir" with nothing after it is reported and ignored.
  static std::optional<std::filesystem::path> commandLineOverride(int argc, const char* const* argv);

  // The command-line override when given, else the front-end's default.
  static DataFolder choose(int argc, const char* const* argv, const std::filesystem::path& platformDefault);

 private:
  std::filesystem::path path_;
};

}  // namespace sw
