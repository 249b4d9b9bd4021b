// The preferences reader on a preferences file of the fuzzer's bytes. Whatever the file holds, the
// values it gave must survive the next write and read back the same in the next session.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/App.h"
#include "engine/app/Preferences.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

const fs::path& folder() {
  static const fs::path dir = [] {
    sw::fuzz::silenceLog();
    // Each write is synced to disk; in memory that costs little, and the fuzzer writes a lot.
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("soulward-fuzz-preferences-" + std::to_string(::getpid()));
    fs::create_directories(d);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(folder(), ec);
    });
    return d;
  }();
  return dir;
}

// What one key reads as, in each kind.
struct Reading {
  bool has = false;
  int i = 0;
  float f = 0;
  std::string s;
  bool operator==(const Reading& o) const {
    return has == o.has && i == o.i && std::memcmp(&f, &o.f, sizeof f) == 0 && s == o.s;
  }
};

Reading read(sw::Preferences& p, const std::string& key) {
  return {p.hasKey(key), p.getInt(key, -12345), p.getFloat(key, -0.5f), p.getString(key, "\x01none")};
}

constexpr const char* kProbe = "fuzz.probe";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = folder();
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / sw::Preferences::kFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  std::vector<std::string> keys = {"totalEnergy",        "nextEnergyTime", "lastAddedTime",
                                   "dateLastHeartGiven", "SFXVolume",      "MusicVolume"};
  auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
  if (!doc.is_discarded() && doc.is_object())
    for (auto& [k, v] : doc.items())
      if (k != kProbe) keys.push_back(k);

  std::vector<Reading> before;
  {
    sw::World w(nullptr);
    w.system<sw::App>().setDataFolder(dir);
    auto& p = w.system<sw::Preferences>();
    for (auto& k : keys) before.push_back(read(p, k));
    p.setInt(kProbe, 7);  // writes the file whole
  }
  sw::World w(nullptr);
  w.system<sw::App>().setDataFolder(dir);
  auto& p = w.system<sw::Preferences>();
  if (p.getInt(kProbe, 0) != 7) std::abort();
  for (size_t i = 0; i < keys.size(); ++i)
    if (!(read(p, keys[i]) == before[i])) {
      std::fprintf(
          stderr, "preferences: key %s did not survive a write\n",
          nlohmann::json(keys[i]).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace).c_str());
      std::abort();
    }
  return 0;
}

std::vector<std::string> sw::fuzz::seeds(const std::string& sourceDir) {
  // A preferences file as the game leaves it, and the shipped JSON for other shapes of document.
  std::vector<std::string> out = {
      R"({"MusicVolume": 0.75, "SFXVolume": 1.0, "dateLastHeartGiven": "2024-03-01 08:15:00",)"
      R"( "lastAddedTime": "2024-03-01 08:15:00", "nextEnergyTime": "2024-03-01 08:45:00", "totalEnergy": 4})"};
  for (auto& [path, text] : readTree(sourceDir + "/content"))
    if (path.ends_with(".json")) out.push_back(text);
  return out;
}
