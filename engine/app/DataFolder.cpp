/*
 * Works out which folder holds persistent data, and creates it on request. choose takes a path
 * from the command line before the default it is given, and userDefault can supply such a default
 * from the environment. Choosing does not touch the disk, so the folder may not exist until ensure
 * has succeeded.
 */
#include "engine/app/DataFolder.h"

#include <cstdlib>
#include <string_view>

#include "engine/app/FileIo.h"
#include "engine/core/Log.h"

namespace sw {

namespace {
constexpr std::string_view kOption = "--data-dir";
constexpr const char* kFolderName = "soulward";

// Relative or empty values are not usable as a base, as the XDG rules say.
std::optional<std::filesystem::path> absoluteVar(const DataFolder::EnvLookup& env, const char* name) {
  const char* v = env(name);
  if (!v || !*v) return std::nullopt;
  std::filesystem::path p(v);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}
}  // namespace

IoResult DataFolder::ensure() const {
  if (path_.empty()) return IoResult::failure("no data folder is set");
  return fileio::createDirectories(path_);
}

std::filesystem::path DataFolder::userDefault() {
  return userDefault([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

std::filesystem::path DataFolder::userDefault(const EnvLookup& env) {
  // A relative XDG_DATA_HOME counts as unset, and HOME decides instead.
  if (auto xdg = absoluteVar(env, "XDG_DATA_HOME")) return *xdg / kFolderName;
  if (auto home = absoluteVar(env, "HOME")) return *home / ".local" / "share" / kFolderName;
  return {};
}

std::optional<std::filesystem::path> DataFolder::commandLineOverride(int argc, const char* const* argv) {
  std::optional<std::filesystem::path> found;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i] ? argv[i] : "";
    if (arg == kOption) {
      if (i + 1 >= argc || !argv[i + 1] || !*argv[i + 1]) {
        Log::error("--data-dir needs a folder after it; ignored");
        continue;
      }
      // The increment steps over the value so that it is not examined as an option itself.
      found = argv[++i];
    } else if (arg.starts_with(kOption) && arg.size() > kOption.size() && arg[kOption.size()] == '=') {
      // kOption has 10 characters, so in "--data-dir=/tmp/x" the value starts at index 11. Testing
      // for '=' keeps longer words such as "--data-directory" from matching.
      auto value = arg.substr(kOption.size() + 1);
      if (value.empty()) {
        Log::error("--data-dir= needs a folder after it; ignored");
        // A path found earlier on the command line stays in force.
        continue;
      }
      found = std::filesystem::path(value);
    }
  }
  return found;
}

DataFolder DataFolder::choose(int argc, const char* const* argv,
                              const std::filesystem::path& platformDefault) {
  // Used as given: unlike the environment's paths, this one may be relative.
  if (auto p = commandLineOverride(argc, argv)) return DataFolder(*p);
  return DataFolder(platformDefault);
}

}  // namespace sw
