#include "platform/headless/SimOptions.h"

#include <cstdlib>


namespace sw {

std::optional<LocalDateTime> SimOptions::parseClock(std::string text) {
  if (text.size() == 19 && text[10] == 'T') text[10] = ' ';
  return LocalDateTime::parse(text);
}

std::optional<SimOptions> SimOptions::parse(const std::vector<std::string>& args, std::string& error) {
  SimOptions o;
  if (args.empty()) {
    error = "missing command";
    return std::nullopt;
  }
  o.command = args[0];
  size_t i = 1;
  if (i < args.size() && args[i].rfind("--", 0) != 0) o.scene = args[i++];
  auto value = [&](const std::string& flag) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  auto number = [&](const std::string& flag, const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') {
      error = flag + " needs a number, got \"" + text + "\"";
      return false;
    }
    return true;
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    double d = 0;
    if (a == "--seconds" || a == "--frames" || a == "--dt" || a == "--seed") {
      auto v = value(a);
      if (!v || !number(a, *v, d)) return std::nullopt;
      if (d < 0) {
        error = a + " cannot be negative";
        return std::nullopt;
      }
      if (a == "--seconds") o.seconds = d;
      if (a == "--frames") o.frames = static_cast<long>(d);
      if (a == "--dt") {
        if (d <= 0) {
          error = "--dt must be above 0";
          return std::nullopt;
        }
        o.dt = static_cast<float>(d);
      }
      if (a == "--seed") o.seed = static_cast<uint64_t>(d);
    } else if (a == "--clock") {
      auto v = value(a);
      if (!v) return std::nullopt;
      o.clock = *v;
      if (!parseClock(o.clock)) {
        error = "--clock needs a local time YYYY-MM-DDTHH:MM:SS, got \"" + o.clock + "\"";
        return std::nullopt;
      }
    } else if (a == "--content" || a == "--data-dir" || a == "--input" || a == "--locale") {
      auto v = value(a);
      if (!v) return std::nullopt;
      (a == "--content"    ? o.contentDir
       : a == "--data-dir" ? o.dataDir
       : a == "--input"    ? o.inputFile
                           : o.locale) = *v;
    } else if (a == "--quiet") {
      o.trace = false;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  if (o.seconds && o.frames) {
    error = "give --seconds or --frames, not both";
    return std::nullopt;
  }
  return o;
}

}  // namespace sw
