#pragma once
#include <filesystem>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/scene/Subsystem.h"

namespace sw {

// Small settings by key: whole numbers, numbers and texts. Kept in "<data folder>/preferences.json"
// when the App has a data folder, else in memory only. The file is read on first use and written
// whole (atomically) on every change. A key holds one kind of value; asking for another kind
// gives the default. Numbers must be finite and texts valid UTF-8, on setting and on reading.
// A file that cannot be read whole is reported once: what of it is readable is used (nothing, when
// it is not a JSON object), and before the first change replaces it, it is kept aside as
// kCorruptFileName (the latest such file only).
class Preferences : public Subsystem {
 public:
  static constexpr const char* kFileName = "preferences.json";
  static constexpr const char* kCorruptFileName = "preferences.json.corrupt";

  explicit Preferences(World& w) : Subsystem(w) {}

  bool hasKey(std::string_view key);
  int getInt(std::string_view key, int fallback = 0);
  float getFloat(std::string_view key, float fallback = 0);
  std::string getString(std::string_view key, std::string_view fallback = {});
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  void deleteAll();

  // Files written so far and the size of the last one: a value set to what it already holds
  // writes nothing.
  int writes() const { return writes_; }
  std::uintmax_t lastWrittenSize() const { return lastSize_; }

  // The file in use; empty in memory-only mode.
  const std::filesystem::path& filePath();

 private:
  using Value = std::variant<int, float, std::string>;

  void loadIfNeeded();
  void load();
  void save();
  bool keepCorruptFileAside();
  void set(std::string_view key, Value v);
  const Value* find(std::string_view key);

  std::map<std::string, Value, std::less<>> values_;
  bool loaded_ = false;
  bool corrupt_ = false;  // the file on disk was not taken whole
  std::filesystem::path loadedFolder_;
  std::filesystem::path file_;
  int writes_ = 0;
  std::uintmax_t lastSize_ = 0;
};

}  // namespace sw
