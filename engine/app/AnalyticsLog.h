#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/IoResult.h"

namespace sw {

// The analytics log on disk: one JSON record a line, each appended and synced on its own. A record
// cut short (the game killed mid-write, a power cut) is never taken for a whole one: the first
// record of a session that finds the log ending mid-line starts on a new line, and readers skip
// any line that is not a whole record. Past its size limit the log moves to kOldFileName,
// replacing the one before, and starts again, so the folder holds at most twice the limit.
class AnalyticsLog {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kOldFileName = "analytics.1.jsonl";
  static constexpr std::uintmax_t kDefaultSizeLimit = 1u << 20;

  explicit AnalyticsLog(std::filesystem::path folder, std::uintmax_t sizeLimit = kDefaultSizeLimit);

  const std::filesystem::path& folder() const { return folder_; }
  const std::filesystem::path& path() const { return path_; }
  std::uintmax_t sizeLimit() const { return limit_; }
  // Whether a record (without its line break) is small enough for the log.
  bool fits(std::string_view record) const { return record.size() + 2 <= limit_; }

  // Appends one record: a JSON object on one line, without the line break.
  IoResult append(std::string_view record);

  // The whole records of a log file in order, and how many lines were skipped as torn.
  struct Contents {
    std::vector<std::string> records;
    int torn = 0;
  };
  static Contents read(const std::filesystem::path& file);
  static bool isWholeRecord(std::string_view line);

 private:
  void checkEnd();

  std::filesystem::path folder_;
  std::filesystem::path path_;
  std::filesystem::path oldPath_;
  std::uintmax_t limit_;
  bool checked_ = false;
  bool needsBreak_ = false;
};

}  // namespace sw
