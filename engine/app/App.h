#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/NumberText.h"
#include "engine/scene/Subsystem.h"

namespace sw {

// What the game asks of the program around it: quitting, opening a web link, the graphics
// quality level, the frame rate, where persistent data lives and how numbers are written. The front-end reads
// the requests and installs the hooks; headless, everything works without them.
class App : public Subsystem {
 public:
  using OpenUrlHook = std::function<void(const std::string& url)>;
  using QualityChanged = std::function<void(int level, bool applyExpensiveChanges)>;
  static constexpr int kPlatformFrameRate = -1;

  explicit App(World& w);

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // For front-ends that cannot end (a browser page) and carry on instead.
  void cancelQuit() { quitRequested_ = false; }

  // Hands a web link to the platform hook, or logs it when there is none. Only http and https
  // links without spaces or control characters are accepted; others are refused with a warning.
  bool openUrl(std::string_view url);
  static bool isOpenableUrl(std::string_view url);
  void setOpenUrlHook(OpenUrlHook hook) { openUrlHook_ = std::move(hook); }

  // Quality levels, from cheapest to most expensive; the game starts at the last one. The level
  // is clamped to the list; the handler hears of every change of level. A chosen level is kept
  // by name in the preferences (kQualityKey) and taken up again when the data folder is set.
  static constexpr const char* kQualityKey = "QualityLevel";
  void setQualityLevels(std::vector<std::string> names);
  const std::vector<std::string>& qualityLevels() const { return qualityNames_; }
  void setQualityLevel(int index, bool applyExpensiveChanges = true);
  int qualityLevel() const { return quality_; }
  const std::string& qualityLevelName() const { return qualityNames_[static_cast<size_t>(quality_)]; }
  void setQualityChangedHandler(QualityChanged handler) { qualityChanged_ = std::move(handler); }

  // Frames per second the front-end should aim for; kPlatformFrameRate (or any value below 1)
  // leaves it to the platform.
  void setTargetFrameRate(int fps) { targetFps_ = fps < 1 ? kPlatformFrameRate : fps; }
  int targetFrameRate() const { return targetFps_; }

  // Persistent data goes here; empty (the default) keeps everything in memory.
  void setDataFolder(std::filesystem::path folder);
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

  // How numbers shown to the player are written; "." until the front-end sets the player's locale.
  void setNumberText(NumberText n) { numberText_ = n; }
  const NumberText& numberText() const { return numberText_; }

 private:
  void restoreQualityLevel();
  void applyQualityLevel(int level, bool applyExpensiveChanges);

  bool quitRequested_ = false;
  OpenUrlHook openUrlHook_;
  std::vector<std::string> qualityNames_;
  int quality_ = 0;
  QualityChanged qualityChanged_;
  int targetFps_ = kPlatformFrameRate;
  std::filesystem::path dataFolder_;
  NumberText numberText_;
};

}  // namespace sw
