#pragma once
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <ostream>
#include <string>

#include "platform/headless/PlayWatch.h"
#include "platform/headless/SimOptions.h"

namespace sw {

class Content;
class World;
class GameObject;

// Runs a scene headless at a fixed frame time and writes what happens: the game's log lines,
// each change of a data asset's value, each raised event and what PlayWatch sees, then one JSON
// report line.
class SimRunner {
 public:
  SimRunner(Content& content, const SimOptions& options, std::ostream& out);
  // Returns the process exit code.
  int run();
  nlohmann::ordered_json report() const;

 private:
  void traceChanges();
  nlohmann::ordered_json shownPages() const;

  Content& content_;
  SimOptions options_;
  std::ostream& out_;
  World* world_ = nullptr;
  long frames_ = 0;
  std::map<std::string, std::string> lastValues_;
  std::map<std::string, std::string> lastTexts_;
  std::map<const GameObject*, bool> pooledActive_;
  std::map<std::string, int> lastRaises_;
  PlayWatch watch_;
};

}  // namespace sw
