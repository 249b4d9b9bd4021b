/*
 * Sends each line to the registered sinks in the order they were added, or to stderr while there
 * are none. LogCapture is a sink that keeps the lines written during its life and can count them.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace sw {

namespace {
struct Sinks {
  std::vector<std::pair<int, Log::Sink>> list;
  int next = 1;
};
// Made on first use, so that logging works during static initialization too.
Sinks& sinks() {
  static Sinks s;
  return s;
}
}  // namespace

void Log::write(LogLevel level, std::string_view line) {
  auto& s = sinks();
  if (s.list.empty()) {
    const char* prefix =
        level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    return;
  }
  // A sink may add or remove sinks; walk a copy.
  auto copy = s.list;
  for (auto& [id, sink] : copy) sink(level, line);
}

int Log::addSink(Sink sink) {
  auto& s = sinks();
  s.list.emplace_back(s.next, std::move(sink));
  return s.next++;
}

void Log::removeSink(int id) {
  auto& l = sinks().list;
  for (auto it = l.begin(); it != l.end(); ++it)
    if (it->first == id) {
      l.erase(it);
      return;
    }
}

LogCapture::LogCapture() {
  // The sink holds `this`, so the destructor must remove it before the lines go.
  id_ = Log::addSink([this](LogLevel lv, std::string_view t) { lines_.push_back({lv, std::string(t)}); });
}
LogCapture::~LogCapture() { Log::removeSink(id_); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

// Counts whole-line matches: "load" does not count a line "load failed".
int LogCapture::count(std::string_view text) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.text == text) ++n;
  return n;
}

}  // namespace sw
