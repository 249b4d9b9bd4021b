// The input-script reader, and what a script that reads well does to a small screen of controls.
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/content/Content.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Built on the first call and shared by all later inputs, which each make their own world on it.
// The log is silenced in the same step, before any content is read.
sw::Content& screen() {
  static const auto content = [] {
    sw::fuzz::silenceLog();
    return sw::Content::fromFiles({{"scenes/Ui.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
        {"name": "Stick", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0.5, 1]},
                                          {"type": "FloatingJoystick", "handleRange": 100, "deadZone": 0.1}]},
        {"name": "FireButton", "components": [{"type": "UIRect", "anchorMin": [0.8, 0.1], "anchorMax": [0.95, 0.3]},
                                              {"type": "Image"}, {"type": "HoldButton"}]},
        {"name": "Pause", "components": [{"type": "UIRect", "anchorMin": [0.9, 0.9], "anchorMax": [1, 1]},
                                         {"type": "Image"}, {"type": "Button"}]}
      ]}]})"}});
  }();
  return *content;
}

// Each distinct time costs a world step, so a long script is cut off here and the late feed after
// the loop takes the rest at once.
constexpr int kMaxFrames = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sw::Content& content = screen();
  std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<sw::InputScript> script;
  try {
    script = sw::InputScript::parse(text);
  } catch (const std::runtime_error&) {
    // Refusing a bad script this way is expected. An exception of another type is not caught and
    // counts as a crash.
    return 0;
  }
  // Sorted and without duplicates: three commands at 0.5 share one frame, and the seven lines of
  // the last seed, at 0 to 0.6, make seven.
  std::set<double> times;
  for (auto& c : script->commands()) times.insert(c.time);
  sw::World world(&content, 1);
  world.system<sw::Input>().setScreenSize({1280, 720});
  if (!world.loadSceneNow("Ui")) std::abort();
  int frames = 0;
  for (double t : times) {
    if (++frames > kMaxFrames) break;
    // Fed before the step, so that the frame sees the input. Steps are a fixed 1/60 second,
    // however far apart the script's times lie.
    script->feed(world, t);
    world.step(1.0f / 60.0f);
  }
  // A time far beyond the loop's last one releases what the frame limit held back; the step lets
  // the world act on it before the final feed.
  script->feed(world, 1e300);
  world.step(1.0f / 60.0f);
  script->feed(world, 1e300);
  // Fed to the end, a script has run every command, unless it awaits an object this screen lacks.
  const bool awaits = std::any_of(script->commands().begin(), script->commands().end(),
                                  [](auto& c) { return c.verb == "await"; });
  if (!awaits && !script->finished()) std::abort();
  return 0;
}

std::vector<std::string> sw::fuzz::seeds(const std::string& sourceDir) {
  std::vector<std::string> out;
  // Takes every file in the folder, whatever its extension.
  for (auto& [path, text] : readTree(sourceDir + "/content/input")) out.push_back(text);
  // Every verb once, on this target's own controls.
  out.push_back(
      "0 joystick 0.5 -0.25\n0.1 hold Canvas/FireButton\n0.2 press Canvas/Pause\n0.3 key down Space\n"
      "0.4 key up Space  # done\n0.5 release Canvas/FireButton\n0.6 joystick 0 0\n");
  return out;
}
