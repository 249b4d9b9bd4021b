/*
 * Builds a DesktopOptions from the argument list, starting at the struct's defaults and
 * overwriting fields as arguments name them. The walk goes left to right, and an option that needs
 * a value consumes the next argument too. The first bad argument ends it with nullopt and a
 * message, so no half-filled options reach the caller. A repeated option keeps its last value,
 * while a second scene is an error.
 */
#include "platform/desktop/DesktopOptions.h"

#include <charconv>

namespace sw {

namespace {
// Succeeds only if the whole string is the number: "12" passes, but "12x" stops at the x, and
// empty or out-of-range text sets an error code.
template <class T>
bool number(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

const char* DesktopOptions::usage() {
  return "usage: soulward [SCENE] [--content DIR] [--data-dir DIR] [--seed K] [--input SCRIPT]\n"
         "                [--frames N] [--dt SECONDS] [--screenshot FILE.png] [--width W] [--height H]\n"
         "                [--font FILE.ttf] [--hidden] [--stats]\n"
         "keys: WASD or arrows move, Space fires, 1-5 buy towers, L opens the tower loadout, Escape pauses,\n"
         "Enter presses a page's main button, 1 2 3 take the left, middle and right upgrade of a level-up,\n"
         "F3 shows frame statistics; the mouse is a finger\n";
}

std::optional<DesktopOptions> DesktopOptions::parse(const std::vector<std::string>& args,
                                                    std::string& error) {
  DesktopOptions o;
  bool sceneGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even with a leading dash, so "--dt -1" reaches the
    // range check. Moving i keeps the loop from reading the value as an option; a still names the
    // option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--content") {
      if (!value(o.contentDir)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--input") {
      if (!value(o.inputFile)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--font") {
      if (!value(o.fontPath)) return std::nullopt;
    } else if (a == "--seed") {
      if (!value(v) || !number(v, o.seed)) {
        // A missing value has already set its own message, which is kept.
        if (error.empty()) error = "--seed needs a whole number, not " + v;
        return std::nullopt;
      }
    } else if (a == "--frames") {
      long n = 0;
      if (!value(v) || !number(v, n) || n < 1) {
        if (error.empty()) error = "--frames needs a count of at least 1, not " + v;
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--dt") {
      float d = 0;
      // Written as a negation so that NaN, which compares false with everything, is refused too.
      if (!value(v) || !number(v, d) || !(d > 0)) {
        if (error.empty()) error = "--dt needs a positive number of seconds, not " + v;
        return std::nullopt;
      }
      o.dt = d;
    } else if (a == "--width" || a == "--height") {
      int n = 0;
      if (!value(v) || !number(v, n) || n < 16 || n > 16384) {
        if (error.empty()) error = a + " needs a size in pixels from 16 to 16384, not " + v;
        return std::nullopt;
      }
      (a == "--width" ? o.width : o.height) = n;
    } else if (a == "--hidden") {
      o.hidden = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (!a.empty() && a[0] == '-') {
      error = "unknown option " + a;
      return std::nullopt;
    } else if (!sceneGiven) {
      o.scene = a;
      sceneGiven = true;
    } else {
      error = "only one scene can be given (" + o.scene + ", " + a + ")";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace sw
