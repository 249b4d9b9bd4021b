/*
 * Carries out the game's requests to open links and change the quality level. After construction,
 * each change of level goes through applyQualityLevel, which sets quality_ and calls the handler.
 * The player's choice is stored by name rather than index, so restoreQualityLevel can find it
 * again when the list or the data folder changes.
 */
#include "engine/app/App.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/Preferences.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace sw {

namespace {

// The prefix must be given in lower case, as only the letters of s are folded.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Refused links can hold anything; keep the log line on one line and readable.
std::string printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    // Bytes from 0x80 up pass unchanged, so UTF-8 stays readable; a line break becomes \x0a.
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

App::App(World& w) : Subsystem(w), qualityNames_{"Low", "Medium", "High"}, quality_(2) {}

bool App::isOpenableUrl(std::string_view url) {
  size_t rest;
  if (startsWithNoCase(url, "https://"))
    rest = 8;
  else if (startsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  // A host must follow the scheme.
  if (url.size() == rest || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
  // Read as unsigned, bytes above 0x7f are large rather than negative and pass this test.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool App::openUrl(std::string_view url) {
  if (!isOpenableUrl(url)) {
    Log::warning("open link refused: " + printable(url));
    return false;
  }
  std::string text(url);
  if (openUrlHook_)
    openUrlHook_(text);
  else
    Log::info("open link: " + text);
  return true;
}

void App::setQualityLevels(std::vector<std::string> names) {
  if (names.empty()) {
    Log::warning("quality levels: an empty list is ignored");
    return;
  }
  qualityNames_ = std::move(names);
  int last = static_cast<int>(qualityNames_.size()) - 1;
  // The index must fit the new list before qualityLevelName uses it: at level 2 with two names,
  // last is 1. The stored preference is not touched, so the restore below can still find the
  // player's choice.
  if (quality_ > last) applyQualityLevel(last, true);
  restoreQualityLevel();
}

void App::setQualityLevel(int index, bool applyExpensiveChanges) {
  // With three levels, 7 becomes 2 and -1 becomes 0. The list is never empty, so the upper bound
  // is at least 0.
  int clamped = std::clamp(index, 0, static_cast<int>(qualityNames_.size()) - 1);
  // Kept even when it is the level in use: the player chose it.
  world().system<Preferences>().setString(kQualityKey, qualityNames_[static_cast<size_t>(clamped)]);
  applyQualityLevel(clamped, applyExpensiveChanges);
}

void App::applyQualityLevel(int level, bool applyExpensiveChanges) {
  if (level == quality_) return;
  // Set before the call, so a handler that asks for qualityLevel gets the new one.
  quality_ = level;
  if (qualityChanged_) qualityChanged_(quality_, applyExpensiveChanges);
}

void App::setDataFolder(std::filesystem::path folder) {
  dataFolder_ = std::move(folder);
  restoreQualityLevel();
}

void App::restoreQualityLevel() {
  Preferences& prefs = world().system<Preferences>();
  std::string name = prefs.getString(kQualityKey);
  // Nothing was chosen yet, so the level in use stays.
  if (name.empty()) return;
  auto it = std::find(qualityNames_.begin(), qualityNames_.end(), name);
  if (it == qualityNames_.end()) {
    Log::warning("quality level \"" + name + "\" is not in the list; " + qualityLevelName() + " is kept");
    return;
  }
  applyQualityLevel(static_cast<int>(it - qualityNames_.begin()), true);
}

}  // namespace sw
