/*
 * Keeps settings in a map in memory and mirrors them to a JSON file. Lookups and changes first go
 * through loadIfNeeded, which reads the file again when the App's data folder has changed. A
 * change that alters the map ends in save, which writes the whole map out. The corrupt_ flag links
 * reading to writing: load sets it when something could not be taken, and save then moves the old
 * file aside before it writes.
 */
#include "engine/app/Preferences.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/app/FileIo.h"
#include "engine/app/JsonFloat.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace sw {

namespace {
// An empty path stands for memory-only mode: load then leaves file_ empty and save returns at
// once.
std::filesystem::path currentFolder(const World& w) {
  auto* app = w.findSystem<App>();
  return app ? app->dataFolder() : std::filesystem::path();
}

bool validUtf8(std::string_view s) {
  // dump throws a type_error on invalid UTF-8 under its default error handling, so the library's
  // own check decides what the file can hold.
  try {
    (void)nlohmann::json(s).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

// Why a value cannot be held, or empty when it can.
std::string refusal(const nlohmann::json& v) {
  // Must come before the signed test: is_number_integer is true for unsigned numbers too, and one
  // above the int64 range would come out wrong there.
  if (v.is_number_unsigned())
    return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
               ? ""
               : "too large";
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? "" : "too large";
  }
  // Tested as a float, the type it is kept in: 1e39 is finite as a double but too large for a
  // float.
  if (v.is_number_float())
    return std::isfinite(static_cast<float>(v.get<double>())) ? "" : "not a finite number";
  if (v.is_string()) return "";
  return std::string("a ") + v.type_name() + ", not a number or text";
}
}  // namespace

void Preferences::loadIfNeeded() {
  // A new data folder means another set of preferences.
  if (loaded_ && loadedFolder_ == currentFolder(world())) return;
  load();
}

void Preferences::load() {
  values_.clear();
  // Set before the file is read, so a file that fails is reported once and not read again on every
  // lookup.
  loaded_ = true;
  corrupt_ = false;
  loadedFolder_ = currentFolder(world());
  file_ = loadedFolder_.empty() ? std::filesystem::path() : loadedFolder_ / kFileName;
  if (file_.empty() || !fileio::exists(file_)) return;

  std::string text;
  if (auto r = fileio::readText(file_, text); !r) {
    Log::error("preferences: " + r.error() + "; starting empty");
    corrupt_ = true;
    return;
  }
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::error("preferences: '" + file_.string() + "' is corrupt; starting empty");
    corrupt_ = true;
    return;
  }
  std::string skipped;
  for (auto& [key, v] : doc.items()) {
    std::string why = refusal(v);
    if (why.empty()) {
      // The kind follows how the number is written: 2 becomes an int and 2.0 a float. save keeps
      // the difference, as the library writes a whole-valued double with its \".0\".
      if (v.is_string())
        values_.emplace(key, v.get<std::string>());
      else if (v.is_number_float())
        values_.emplace(key, static_cast<float>(v.get<double>()));
      else
        values_.emplace(key, v.get<int>());
      continue;
    }
    skipped += (skipped.empty() ? "" : ", ") + nlohmann::json(key).dump() + " (" + why + ")";
  }
  if (!skipped.empty()) {
    Log::warning("preferences: entries of '" + file_.string() + "' skipped: " + skipped);
    // The good entries are in use, but saving them alone would lose the skipped ones, so the file
    // must go aside first.
    corrupt_ = true;
  }
}

void Preferences::save() {
  if (file_.empty()) return;
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, v] : values_) {
    if (auto* i = std::get_if<int>(&v))
      doc[key] = *i;
    else if (auto* f = std::get_if<float>(&v))
      doc[key] = jsonFloat(*f);
    else
      doc[key] = std::get<std::string>(v);
  }
  std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  IoResult r = fileio::createDirectories(loadedFolder_);
  // Comes after the folder is known to exist and before the write that would replace the file. A
  // failure here has already been logged, so save leaves without a second message.
  if (r && !keepCorruptFileAside()) return;
  if (r) r = fileio::writeAtomic(file_, text);
  if (r) {
    ++writes_;
    lastSize_ = text.size();
  }
  if (!r) Log::error("preferences: " + r.error() + "; the change is kept in memory only");
}

// The first change would replace a file we could not read whole; what we could not read of it may
// still matter to the player, so it goes aside first, and nothing is written while it cannot.
bool Preferences::keepCorruptFileAside() {
  if (!corrupt_) return true;
  // The file may have gone since it was read; then there is nothing to keep.
  if (fileio::exists(file_)) {
    auto aside = loadedFolder_ / kCorruptFileName;
    if (IoResult r = fileio::moveReplacing(file_, aside); !r) {
      Log::error("preferences: " + r.error() + "; the change is kept in memory only");
      return false;
    }
    Log::warning("preferences: the unreadable '" + file_.string() + "' was kept as '" + aside.string() + "'");
  }
  // Cleared only once the file is out of the way, so after a failed move the next change tries
  // again.
  corrupt_ = false;
  return true;
}

// The pointer leads into values_ and holds until that key is erased or the set is loaded again.
const Preferences::Value* Preferences::find(std::string_view key) {
  loadIfNeeded();
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void Preferences::set(std::string_view key, Value v) {
  // The file could not hold them as they are: refusing keeps memory and file in agreement.
  auto* text = std::get_if<std::string>(&v);
  if (!validUtf8(key) || (text && !validUtf8(*text))) {
    Log::warning("preferences: keys and texts must be valid UTF-8; not set");
    return;
  }
  loadIfNeeded();
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(v));
  } else {
    // Settings are set every frame by some callers; the disk hears of changes only.
    if (it->second == v) return;
    // Variants of different kinds are unequal, so setting the int 1 over the float 1.0 counts as a
    // change and alters the key's kind.
    it->second = std::move(v);
  }
  save();
}

bool Preferences::hasKey(std::string_view key) { return find(key) != nullptr; }

int Preferences::getInt(std::string_view key, int fallback) {
  auto* v = find(key);
  // Null both for a missing key and for one of another kind; numbers are not converted, so an int
  // key read by getFloat gives the fallback too.
  auto* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : fallback;
}

float Preferences::getFloat(std::string_view key, float fallback) {
  auto* v = find(key);
  auto* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : fallback;
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) {
  auto* v = find(key);
  auto* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(fallback);
}

void Preferences::setInt(std::string_view key, int value) { set(key, value); }
void Preferences::setFloat(std::string_view key, float value) {
  // JSON cannot write these.
  if (!std::isfinite(value)) {
    Log::warning("preferences: '" + std::string(key) + "' cannot hold a value that is not a finite number");
    return;
  }
  set(key, value);
}
void Preferences::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void Preferences::deleteKey(std::string_view key) {
  loadIfNeeded();
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  save();
}

void Preferences::deleteAll() {
  loadIfNeeded();
  // With nothing loaded there is nothing to write, so a file that could not be read at all stays
  // where it is.
  if (values_.empty()) return;
  values_.clear();
  save();
}

// Loads first so that the path belongs to the current data folder.
const std::filesystem::path& Preferences::filePath() {
  loadIfNeeded();
  return file_;
}

}  // namespace sw
