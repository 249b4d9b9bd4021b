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
std::filesystem::path currentFolder(const World& w) {
  auto* app = w.findSystem<App>();
  return app ? app->dataFolder() : std::filesystem::path();
}
}  // namespace

void Preferences::loadIfNeeded() {
  // A new data folder means another set of preferences.
  if (loaded_ && loadedFolder_ == currentFolder(world())) return;
  load();
}

void Preferences::load() {
  values_.clear();
  loaded_ = true;
  loadedFolder_ = currentFolder(world());
  file_ = loadedFolder_.empty() ? std::filesystem::path() : loadedFolder_ / kFileName;
  if (file_.empty() || !fileio::exists(file_)) return;

  std::string text;
  if (auto r = fileio::readText(file_, text); !r) {
    Log::error("preferences: " + r.error() + "; starting empty");
    return;
  }
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::error("preferences: '" + file_.string() + "' is corrupt; starting empty");
    return;
  }
  int skipped = 0;
  for (auto& [key, v] : doc.items()) {
    if (v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
        v.get<std::int64_t>() <= std::numeric_limits<int>::max())
      values_.emplace(key, v.get<int>());
    else if (v.is_number_float())
      values_.emplace(key, static_cast<float>(v.get<double>()));
    else if (v.is_string())
      values_.emplace(key, v.get<std::string>());
    else
      ++skipped;
  }
  if (skipped > 0)
    Log::warning("preferences: " + std::to_string(skipped) + " unreadable entries in '" + file_.string() +
                 "' were skipped");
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
  if (r) r = fileio::writeAtomic(file_, text);
  if (!r) Log::error("preferences: " + r.error() + "; the change is kept in memory only");
}

const Preferences::Value* Preferences::find(std::string_view key) {
  loadIfNeeded();
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void Preferences::set(std::string_view key, Value v) {
  loadIfNeeded();
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(v));
  else
    it->second = std::move(v);
  save();
}

bool Preferences::hasKey(std::string_view key) { return find(key) != nullptr; }

int Preferences::getInt(std::string_view key, int fallback) {
  auto* v = find(key);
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
  // JSON has no way to write these; refusing keeps memory and file in agreement.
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
  if (values_.empty()) return;
  values_.clear();
  save();
}

const std::filesystem::path& Preferences::filePath() {
  loadIfNeeded();
  return file_;
}

}  // namespace sw
