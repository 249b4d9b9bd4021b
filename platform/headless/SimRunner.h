#pragma once
#include <iostream>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"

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
  // Faults that stop the run (a bad script, scene or data folder) go to `err`.
  SimRunner(Content& content, const SimOptions& options, std::ostream& out, std::ostream& err = std::cerr);
  // Returns the process exit code.
  int run();
  nlohmann::ordered_json report() const;

 private:
  void traceChanges();

  Content& content_;
  SimOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  World* world_ = nullptr;
  long frames_ = 0;
  std::map<std::string, std::string> lastValues_;
  std::map<std::string, std::string> lastTexts_;
  std::map<const GameObject*, bool> pooledActive_;
  // Copies of templates made since the last trace, pool copies among them.
  struct Made {
    std::string from;
    Ref<GameObject> object;
    Vec3 at;  // where it was when made, should it be gone by the trace
  };
  std::vector<Made> made_;
  std::map<std::string, int> lastRaises_;
  PlayWatch watch_;
};

}  // namespace sw
