/*
 * Takes game events into a list in memory and, where there is a data folder, into a log file.
 * customEvent stores the event first and then hands the stored copy to append, so trouble with the
 * disk does not lose the event from memory or change the return value. The log is opened by the
 * first event that needs it and then reused.
 */
#include "engine/app/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/app/JsonFloat.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace sw {

namespace {

nlohmann::json toJson(const AnalyticsValue& v) {
  return std::visit(
      [](const auto& x) -> nlohmann::json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, float>)
          return jsonFloat(x);
        else
          return x;
      },
      v.value());
}

}  // namespace

bool Analytics::customEvent(std::string_view name, AnalyticsData data) {
  if (name.empty()) {
    Log::warning("analytics: an event without a name is ignored");
    return false;
  }
  events_.push_back(Event{std::string(name), world().time(), std::move(data)});
  append(events_.back());
  return true;
}

std::string Analytics::jsonLine(const Event& e) {
  nlohmann::ordered_json line;
  // ordered_json keeps insertion order; plain json would sort the keys and put data first.
  line["event"] = e.name;
  line["time"] = e.time;
  auto& data = line["data"] = nlohmann::ordered_json::object();
  for (auto& [key, value] : e.data) data[key] = toJson(value);
  // Names and texts come from the game; replace bad UTF-8 rather than throw.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Analytics::setLogSizeLimit(std::uintmax_t bytes) {
  sizeLimit_ = bytes;
  // The log takes its limit at construction, so it is dropped here and append builds another.
  log_.reset();
}

void Analytics::append(const Event& e) {
  auto* app = world().findSystem<App>();
  if (!app || app->dataFolder().empty()) return;
  const auto& folder = app->dataFolder();
  // Setting a different data folder gets past this check and logging resumes there.
  if (folder == failedFolder_) return;
  if (!log_ || log_->folder() != folder) log_.emplace(folder, sizeLimit_);

  std::string line = jsonLine(e);
  if (!log_->fits(line)) {
    Log::warning("analytics: the event '" + e.name + "' is too large for the log; it stays in memory only");
    return;
  }
  if (IoResult r = log_->append(line); !r) {
    Log::error("analytics: " + r.error() + "; events stay in memory only");
    failedFolder_ = folder;
    log_.reset();
  }
}

}  // namespace sw
