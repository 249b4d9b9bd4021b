#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/AnalyticsLog.h"
#include "engine/app/AnalyticsValue.h"
#include "engine/scene/Subsystem.h"

namespace sw {

// Game events for later study. Every event is kept in memory in the order it came; when the App
// has a data folder, each is also appended to its AnalyticsLog as one JSON line
// {"event": name, "time": game time, "data": {...}}, synced at once so a crash loses nothing.
class Analytics : public Subsystem {
 public:
  static constexpr const char* kFileName = AnalyticsLog::kFileName;

  struct Event {
    std::string name;
    double time;
    AnalyticsData data;
  };

  explicit Analytics(World& w) : Subsystem(w) {}

  // Records an event at the current game time. An event without a name is refused.
  bool customEvent(std::string_view name, AnalyticsData data = {});

  const std::vector<Event>& events() const { return events_; }
  void clearEvents() { events_.clear(); }

  // The JSON line written for an event.
  static std::string jsonLine(const Event& e);

  // Where the log rotates; applies from the next event on.
  void setLogSizeLimit(std::uintmax_t bytes);

 private:
  void append(const Event& e);

  std::vector<Event> events_;
  std::optional<AnalyticsLog> log_;
  std::uintmax_t sizeLimit_ = AnalyticsLog::kDefaultSizeLimit;
  std::filesystem::path failedFolder_;  // reported once, not tried again
};

}  // namespace sw
