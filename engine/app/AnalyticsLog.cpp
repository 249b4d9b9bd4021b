/*
 * Appends JSON records to a log file, rotates it by size and reads such files back. An object
 * looks at the end of the file once, before its first write, and remembers in needsBreak_ whether
 * the next record must begin with a line break. isWholeRecord is the one test for a usable line,
 * shared by the reader and the end check.
 */
#include "engine/app/AnalyticsLog.h"

#include <nlohmann/json.hpp>

#include "engine/app/FileIo.h"
#include "engine/core/Log.h"

namespace sw {

AnalyticsLog::AnalyticsLog(std::filesystem::path folder, std::uintmax_t sizeLimit)
    : folder_(std::move(folder)),
      path_(folder_ / kFileName),
      oldPath_(folder_ / kOldFileName),
      limit_(sizeLimit) {}

bool AnalyticsLog::isWholeRecord(std::string_view line) {
  // Any prefix of a JSON object fails to parse, so a torn record never passes.
  auto doc = nlohmann::json::parse(line, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  auto event = doc.find("event");
  return event != doc.end() && event->is_string();
}

AnalyticsLog::Contents AnalyticsLog::read(const std::filesystem::path& file) {
  Contents c;
  std::string text;
  if (!fileio::readText(file, text)) return c;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (isWholeRecord(line))
      c.records.emplace_back(line);
    else if (!line.empty())
      ++c.torn;
    // For a last line without a break, end is text.size(), so this steps past the text and ends
    // the loop.
    start = end + 1;
  }
  return c;
}

// Once a session, before its first record: a log that does not end with a line break was cut off
// mid-write, and the next record must not be glued onto it.
void AnalyticsLog::checkEnd() {
  checked_ = true;
  auto size = fileio::fileSize(path_);
  if (size == 0) return;
  std::string tail;
  if (!fileio::readTail(path_, limit_, tail) || tail.empty() || tail.back() == '\n') return;
  needsBreak_ = true;
  auto lineStart = tail.rfind('\n');
  // The tail holds at most limit_ bytes. With a limit of 100 and a 150-byte file without breaks,
  // the start of the line is out of reach, so it counts as cut short.
  bool wholeLineRead = lineStart != std::string::npos || tail.size() == size;
  std::string_view last(tail);
  if (lineStart != std::string::npos) last.remove_prefix(lineStart + 1);
  if (!wholeLineRead || !isWholeRecord(last))
    Log::warning("analytics: the last record in '" + path_.string() + "' was cut short; it is skipped");
}

IoResult AnalyticsLog::append(std::string_view record) {
  if (!fits(record)) return IoResult::failure("analytics record larger than the log's limit");
  if (IoResult made = fileio::createDirectories(folder_); !made) return made;
  if (!checked_) checkEnd();

  std::string text;
  text.reserve(record.size() + 2);
  if (needsBreak_) text += '\n';
  text += record;
  text += '\n';
  auto size = fileio::fileSize(path_);
  // With a limit of 100 and 60 bytes in the file, a text of 40 still fits and one of 41 moves the
  // file first.
  if (size > 0 && size + text.size() > limit_) {
    if (IoResult moved = fileio::moveReplacing(path_, oldPath_); !moved) return moved;
    if (needsBreak_) text.erase(0, 1);
    needsBreak_ = false;
  }
  IoResult r = fileio::append(path_, text);
  if (r) needsBreak_ = false;
  return r;
}

}  // namespace sw
