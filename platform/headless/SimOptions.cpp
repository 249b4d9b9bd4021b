/*
 * Turns the command line into a SimOptions or a single error text. parse takes the command, then
 * an optional scene name, then options in any order, and stops at the first fault. Limits on one
 * value are checked as it is read, while rules that join two options wait until all are read,
 * since either may come first. frameCount derives the length of the run from the result.
 */
#include "platform/headless/SimOptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/Printable.h"

namespace sw {

namespace {

// The whole text must be the number: no sign where none is wanted, no spaces, no trailing junk.
bool wholeDouble(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out, std::chars_format::general);
  // from_chars stops at the first character it cannot use, so p == end is what rejects "1.5s". It
  // also reads "inf" and "nan", hence isfinite. A minus sign passes here and is left to the
  // callers' range checks.
  return ec == std::errc() && p == end && std::isfinite(out);
}

template <class Int>
bool wholeUnsigned(const std::string& text, Int& out) {
  // For a signed Int from_chars would accept "-5", so the first character must be a digit.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out, 10);
  return ec == std::errc() && p == end;
}

std::string fmt(double d) {
  char buf[32];
  // Nine digits keep the limit readable: 1e6 prints as 1000000, where plain %g would give 1e+06.
  std::snprintf(buf, sizeof buf, "%.9g", d);
  return buf;
}

}  // namespace

std::optional<LocalDateTime> SimOptions::parseClock(std::string text) {
  if (text.size() == 19 && text[10] == 'T') text[10] = ' ';
  return LocalDateTime::parse(text);
}

long SimOptions::frameCount() const {
  if (frames) return *frames;
  // dt is a float slightly above 1/60, so 60 seconds divide to about 3599.9998; rounding gives
  // 3600 where truncation would lose a frame.
  return static_cast<long>(std::llround(seconds.value_or(kDefaultSeconds) / static_cast<double>(dt)));
}

std::optional<SimOptions> SimOptions::parse(const std::vector<std::string>& args, std::string& error) {
  auto fail = [&](std::string why) {
    error = std::move(why);
    return std::nullopt;
  };
  if (args.empty()) return fail("missing command");
  SimOptions o;
  o.command = args[0];
  if (o.command != "sim" && o.command != "play" && o.command != "check")
    return fail("unknown command " + quotedExcerpt(o.command));
  size_t i = 1;
  // An empty argument also lands here, since it does not start with "--", and gets its own
  // message.
  if (i < args.size() && args[i].rfind("--", 0) != 0) {
    if (args[i].empty()) return fail("the scene name is empty");
    o.scene = args[i++];
  }
  std::set<std::string> seen;
  std::string secondsText, dtText = "1/60";
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Handled before the duplicate test, so repeating --quiet is harmless.
    if (a == "--quiet") {
      o.trace = false;
      continue;
    }
    static const std::set<std::string> withValue = {"--seconds", "--frames",   "--dt",    "--seed",
                                                    "--content", "--data-dir", "--input", "--locale",
                                                    "--clock"};
    if (!withValue.count(a)) return fail("unknown option " + quotedExcerpt(a));
    if (!seen.insert(a).second) return fail(a + " is given twice");
    if (i + 1 >= args.size()) return fail(a + " needs a value");
    const std::string& v = args[++i];
    if (v.empty()) return fail(a + " needs a value, got an empty one");
    std::string got = ", got " + quotedExcerpt(v);
    if (a == "--seconds") {
      double d = 0;
      if (!wholeDouble(v, d)) return fail("--seconds needs a number" + got);
      if (d < 0 || d > kMaxSeconds) return fail("--seconds must be from 0 to " + fmt(kMaxSeconds) + got);
      o.seconds = d;
      secondsText = v;
    } else if (a == "--frames") {
      long n = 0;
      if (!wholeUnsigned(v, n) || n > kMaxFrames)
        return fail("--frames needs a whole number from 0 to " + std::to_string(kMaxFrames) + got);
      o.frames = n;
    } else if (a == "--dt") {
      double d = 0;
      if (!wholeDouble(v, d)) return fail("--dt needs a number" + got);
      if (d < kMinDt || d > kMaxDt) return fail("--dt must be from 0.000001 to 1/3 (seconds)" + got);
      o.dt = static_cast<float>(d);
      dtText = v;
    } else if (a == "--seed") {
      if (!wholeUnsigned(v, o.seed))
        return fail("--seed needs a whole number from 0 to 18446744073709551615" + got);
    } else if (a == "--clock") {
      // Parsed just to validate it. The text is stored as typed, possibly with its T, so whoever
      // reads clock must accept that form too.
      if (!parseClock(v)) return fail("--clock needs a local time YYYY-MM-DDTHH:MM:SS" + got);
      o.clock = v;
    } else {
      (a == "--content"    ? o.contentDir
       : a == "--data-dir" ? o.dataDir
       : a == "--input"    ? o.inputFile
                           : o.locale) = v;
    }
  }
  if (o.seconds && o.frames) return fail("give --seconds or --frames, not both");
  // Comes after the conflict test, so this default cannot clash with a given --frames.
  if (o.command == "play" && !o.seconds && !o.frames) o.seconds = kPlaySeconds;
  // Each value can be in range while the quotient is not: 1000000 seconds at a dt of 0.000001
  // would be 1e12 frames.
  if (!o.frames && o.frameCount() > kMaxFrames)
    return fail("--seconds " +
                (secondsText.empty() ? fmt(o.seconds.value_or(kDefaultSeconds)) : secondsText) + " at --dt " +
                dtText + " is more than " + std::to_string(kMaxFrames) + " frames");
  return o;
}

}  // namespace sw
