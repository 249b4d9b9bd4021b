#include "engine/app/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/app/FileIo.h"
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

Analytics::~Analytics() { closeFile(); }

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
  line["event"] = e.name;
  line["time"] = e.time;
  auto& data = line["data"] = nlohmann::ordered_json::object();
  for (auto& [key, value] : e.data) data[key] = toJson(value);
  // Names and texts come from the game; replace bad UTF-8 rather than throw.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Analytics::append(const Event& e) {
  auto* app = world().findSystem<App>();
  if (!app || app->dataFolder().empty()) {
    closeFile();
    return;
  }
  auto path = app->dataFolder() / kFileName;
  if (path != filePath_) {
    closeFile();
    if (path == failedPath_) return;
    IoResult made = fileio::createDirectories(app->dataFolder());
    if (made) file_ = std::fopen(path.c_str(), "ab");
    if (!file_) {
      Log::error("analytics: cannot open '" + path.string() + "'; events stay in memory only" +
                 (made ? "" : " (" + made.error() + ")"));
      failedPath_ = path;
      return;
    }
    filePath_ = path;
  }
  std::string line = jsonLine(e);
  line += '\n';
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    Log::error("analytics: writing '" + path.string() + "' failed; events stay in memory only");
    closeFile();
    failedPath_ = path;
  }
}

void Analytics::closeFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  filePath_.clear();
}

}  // namespace sw
