#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/AnalyticsValue.h"
#include "engine/scene/Subsystem.h"

namespace sw {

// Game events for later study. Every event is kept in memory in the order it came; when the App
// has a data folder, each is also appended to "<data folder>/analytics.jsonl" as one JSON line
// {"event": name, "time": game time, "data": {...}}, flushed at once so a crash loses nothing.
class Analytics : public Subsystem {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  struct Event {
    std::string name;
    double time;
    AnalyticsData data;
  };

  explicit Analytics(World& w) : Subsystem(w) {}
  ~Analytics() override;

  // Records an event at the current game time. An event without a name is refused.
  bool customEvent(std::string_view name, AnalyticsData data = {});

  const std::vector<Event>& events() const { return events_; }
  void clearEvents() { events_.clear(); }

  // The JSON line written for an event.
  static std::string jsonLine(const Event& e);

 private:
  void append(const Event& e);
  void closeFile();

  std::vector<Event> events_;
  std::FILE* file_ = nullptr;
  std::filesystem::path filePath_;
  std::filesystem::path failedPath_;  // reported once, not tried again
};

}  // namespace sw
