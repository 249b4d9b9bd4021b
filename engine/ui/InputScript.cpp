/*
 * Turns a text script into a list of commands in time order and plays them back as pointer and key
 * events on the Input queue. parse() throws at the first bad line, so feed() can rely on the
 * verbs, key names and number ranges it finds. Each feed() first lifts the taps left from the call
 * before, then runs the commands now due, and last sees whether an await can be tapped. Object
 * paths are looked up only while playing, because the objects may come and go during the run.
 */
#include "engine/ui/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/scene/World.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Input.h"
#include "engine/ui/Key.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UIHitTest.h"
#include "engine/ui/UIRect.h"

namespace sw {

namespace {
// The joystick keeps this one pointer id throughout, while taps, holds and swipes count up from
// nextPointer_, which starts at 10, so the stick can stay held while other fingers work.
constexpr int kStickPointer = 1;

// A name's index in the table is taken as its enum value, so the SW_ENUM names must stay in the
// order of the enumerators. Stopping at kKeyCount leaves out "None", which a script therefore
// cannot press.
std::optional<Key> keyNamed(const std::string& n) {
  const auto& names = EnumNames<Key>::names();
  for (int i = 0; i < kKeyCount; ++i)
    if (n == names[static_cast<size_t>(i)]) return static_cast<Key>(i);
  return std::nullopt;
}

// The words are views into the caller's text and last only as long as it does.
std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && space(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !space(line[i])) ++i;
    // Blanks at the end of the line leave i equal to start, which would otherwise add an empty
    // word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A plain decimal number, "-0.5" or "2e3": what strtod reads besides (blanks, "+", "inf", hex)
// is no number in a script.
bool decimal(std::string_view w) {
  // Digits before and after the point are counted together, so "5." and ".5" pass while "-" and
  // "." do not.
  size_t i = w.size() > 0 && w[0] == '-' ? 1 : 0, digits = 0;
  auto run = [&] {
    size_t n = 0;
    while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i, ++n;
    return n;
  };
  digits += run();
  if (i < w.size() && w[i] == '.') ++i, digits += run();
  if (digits == 0) return false;
  if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
    ++i;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    // The exponent needs digits of its own: "2e" and "2e+" are refused.
    if (run() == 0) return false;
  }
  return i == w.size();
}

// The whole word must be a finite number that T holds. (The browser's library has no
// floating-point from_chars.)
template <class T>
bool wholeNumber(std::string_view w, T& out) {
  if (w.size() > 64 || !decimal(w)) return false;
  // strtod needs a terminated string, which a view into the middle of a line is not, hence the
  // copy.
  const double d = std::strtod(std::string(w).c_str(), nullptr);
  // "1e999" becomes infinity and fails for every T; "1e39" fits a double but is too large for a
  // float. The check must come before the cast, which is undefined for a value out of range.
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max()))) return false;
  out = static_cast<T>(d);
  return true;
}

// Finds "Canvas/Buy" by taking a root object named "Canvas" and asking its transform for "Buy".
// Several roots may share a name: one that lacks the rest of the path is passed over for the next.
// Inactive objects are found too, so callers that need a shown one check for it themselves.
GameObject* findPath(World& world, const std::string& path) {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto& o : world.objects()) {
    if (o->transform().parent() || o->name() != head || o->destroyed()) continue;
    if (slash == std::string::npos) return o.get();
    if (Transform* t = o->transform().find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}
}  // namespace

InputScript InputScript::parse(const std::string& text) {
  if (text.size() > kMaxBytes)
    throw std::runtime_error("input script is larger than " + std::to_string(kMaxBytes) + " bytes");
  InputScript s;
  size_t at = 0;
  for (int number = 1; at < text.size(); ++number) {
    // The last line may have no newline; find() then returns npos, which min() turns into the end
    // of the text.
    size_t eol = std::min(text.find('\n', at), text.size());
    std::string_view line(text.data() + at, eol - at);
    at = eol + 1;
    auto fail = [&](const std::string& why) {
      throw std::runtime_error("input script line " + std::to_string(number) + ": " + why);
    };
    // Measured before the comment is cut off, so text after '#' counts towards the limit.
    if (line.size() > kMaxLineLength) fail("longer than " + std::to_string(kMaxLineLength) + " characters");
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words = splitWords(line);
    if (words.empty()) continue;
    Command c;
    c.line = number;
    if (!wholeNumber(words[0], c.time)) fail("expected a time, got " + quotedExcerpt(words[0]));
    if (c.time < 0) fail("times cannot be negative");
    if (words.size() < 2) fail("expected a command after the time");
    c.verb = std::string(words[1]);
    // How many words the verb takes after itself; the check below the branches uses it to find
    // surplus ones.
    size_t args = 0;
    if (c.verb == "joystick") {
      args = 2;
      if (words.size() < 4 || !wholeNumber(words[2], c.value.x) || !wholeNumber(words[3], c.value.y))
        fail("joystick takes two numbers");
      if (c.value.x < -1 || c.value.x > 1 || c.value.y < -1 || c.value.y > 1)
        fail("joystick values go from -1 to 1");
    } else if (c.verb == "hold" || c.verb == "release" || c.verb == "press" || c.verb == "await") {
      args = 1;
      if (words.size() < 3) fail(c.verb + " needs an object path");
      c.target = std::string(words[2]);
    } else if (c.verb == "slider") {
      args = 2;
      if (words.size() < 4 || !wholeNumber(words[3], c.value.x)) fail("slider needs an object path and a value");
      c.target = std::string(words[2]);
    } else if (c.verb == "swipe") {
      args = 2;
      if (words.size() < 4 || (words[3] != "left" && words[3] != "right")) fail("expected swipe PATH left or right");
      c.target = std::string(words[2]);
      // Left is positive because it leads to a higher page; swipe() subtracts the value from x to
      // move the finger left.
      c.value.x = words[3] == "left" ? 1 : -1;
    } else if (c.verb == "clock") {
      args = 1;
      // The plus sign is cut off before the number is read, since decimal() refuses it. The test
      // for '-' is needed for "+-0", which would pass as not negative.
      if (words.size() < 3 || words[2].size() < 2 || words[2][0] != '+' || words[2][1] == '-' ||
          !wholeNumber(words[2].substr(1), c.value.x) || !(c.value.x >= 0))
        fail("expected clock +SECONDS");
    } else if (c.verb == "key") {
      args = 2;
      if (words.size() < 4 || (words[2] != "down" && words[2] != "up"))
        fail("expected key down NAME or key up NAME");
      c.target = std::string(words[3]);
      if (!keyNamed(c.target)) fail("unknown key " + quotedExcerpt(c.target));
      // The direction moves into the verb, so that target is free to hold the key's name.
      c.verb = words[2] == "down" ? "keydown" : "keyup";
    } else {
      fail("unknown command " + quotedExcerpt(c.verb));
    }
    // For "press A B" args is 1, so the fourth word, "B", is the one reported.
    if (words.size() > 2 + args) fail("unexpected " + quotedExcerpt(words[2 + args]));
    // feed() stops at the first command not yet due, so a later line with an earlier time would be
    // held up. Equal times are fine and run in the order written.
    if (!s.commands_.empty() && c.time < s.commands_.back().time) fail("times must not go backwards");
    s.commands_.push_back(c);
  }
  return s;
}

InputScript InputScript::load(const std::string& path) {
  namespace fs = std::filesystem;
  std::string name = quotedExcerpt(path, 80);
  std::error_code ec;
  auto status = fs::status(path, ec);
  if (ec || !fs::exists(status))
    throw std::runtime_error("cannot read input script " + name + ": no such file");
  if (fs::is_directory(status))
    throw std::runtime_error("cannot read input script " + name + ": it is a folder");
  if (!fs::is_regular_file(status))
    throw std::runtime_error("cannot read input script " + name + ": not a regular file");
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read input script " + name);
  // Read one byte past the limit, so that parse() can tell a file that is too large.
  std::string text(kMaxBytes + 1, '\0');
  f.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the eof and fail bits, which is the normal case; only
  // bad() means a read error.
  if (f.bad()) throw std::runtime_error("cannot read input script " + name);
  text.resize(static_cast<size_t>(f.gcount()));
  return parse(text);
}

// Reports a missing object or rectangle and returns nothing, and the caller then skips its
// command. Whether the object is active is not asked.
std::optional<Vec2> InputScript::centreOf(World& world, const std::string& path, int line) {
  GameObject* g = findPath(world, path);
  UIRect* r = g ? g->getComponent<UIRect>() : nullptr;
  if (!r) {
    Log::warning("input script line " + std::to_string(line) + ": no on-screen control at " +
                 quotedExcerpt(path));
    return std::nullopt;
  }
  return r->screenRect().center();
}

// The first deflection presses at the centre of the stick's area, and later ones only move that
// same pointer, so every deflection is measured from one origin until 0 0 lifts it.
void InputScript::joystick(World& world, Vec2 v, int line) {
  Input& input = world.system<Input>();
  bool release = v.x == 0 && v.y == 0;
  if (release) {
    if (stickDown_) input.pointerUp(kStickPointer, stickOrigin_);
    stickDown_ = false;
    return;
  }
  FloatingJoystick* stick = world.findFirst<FloatingJoystick>();
  UIRect* area = stick ? stick->gameObject().getComponent<UIRect>() : nullptr;
  if (!area) {
    Log::warning("input script line " + std::to_string(line) + ": there is no on-screen joystick");
    return;
  }
  if (!stickDown_) {
    stickOrigin_ = area->screenRect().center();
    input.pointerDown(kStickPointer, stickOrigin_);
    stickDown_ = true;
  }
  // With a handleRange of 50 and a scale of 2, a value of 0.5 moves the pointer 50 pixels from the
  // origin.
  float range = stick->handleRange * area->scale();
  input.pointerMove(kStickPointer, stickOrigin_ + v * range);
}

// The up waits for the next feed(): queued now, it would be handled in the same frame as the down,
// and the control would never be seen held.
void InputScript::tap(World& world, Vec2 at) {
  int id = nextPointer_++;
  world.system<Input>().pointerDown(id, at);
  pendingUps_.push_back({id, at});
}

// Makes at most one tap per call, trying the awaits in the order they came due; one that cannot be
// tapped yet stays in the list.
void InputScript::tapAwaited(World& world) {
  for (auto w = awaiting_.begin(); w != awaiting_.end(); ++w) {
    GameObject* g = findPath(world, w->target);
    UIRect* r = g && g->activeInHierarchy() ? g->getComponent<UIRect>() : nullptr;
    if (!r) continue;
    Vec2 at = r->screenRect().center();
    UIRect* hit = UIHitTest::topmost(world, at);
    // The element hit may be a label inside a button, so the control is looked for upwards from
    // it. It need not belong to the awaited object: whatever lies on top at that point counts.
    UIControl* control = hit ? hit->getComponentInParent<UIControl>() : nullptr;
    if (!control) continue;
    // Remembered by object id, not by path, so two awaits on one path tap two different controls,
    // such as the old and the new button of a rebuilt page.
    uint64_t id = control->gameObject().id();
    if (std::find(awaitTapped_.begin(), awaitTapped_.end(), id) != awaitTapped_.end()) continue;
    awaitTapped_.push_back(id);
    tap(world, at);
    // Erasing invalidates w, so the loop cannot go on after this.
    awaiting_.erase(w);
    return;
  }
}

void InputScript::slider(World& world, const Command& c) {
  GameObject* g = findPath(world, c.target);
  Slider* s = g ? g->getComponent<Slider>() : nullptr;
  UIRect* r = g ? g->getComponent<UIRect>() : nullptr;
  if (!s || !r || !g->activeInHierarchy()) {
    Log::warning("input script line " + std::to_string(c.line) + ": no shown slider at " + c.target);
    return;
  }
  // A press at the point along the bar that stands for the value.
  float span = s->maxValue() - s->minValue();
  // On a slider from 0 to 10, the value 2.5 gives 0.25, a quarter of the way along the bar. Values
  // outside the range press at an end, and an empty range presses at the start instead of dividing
  // by zero.
  float n = span > 0 ? std::clamp((c.value.x - s->minValue()) / span, 0.0f, 1.0f) : 0;
  Rect rect = r->screenRect();
  Vec2 at{rect.x + n * rect.w, rect.y + rect.h * 0.5f};
  tap(world, at);
}

void InputScript::swipe(World& world, const Command& c) {
  GameObject* g = findPath(world, c.target);
  UIRect* r = g ? g->getComponent<UIRect>() : nullptr;
  if (!r || !g->activeInHierarchy()) {
    Log::warning("input script line " + std::to_string(c.line) + ": nothing shown to swipe at " + c.target);
    return;
  }
  // Most of a page across, finger up on the next frame.
  Rect rect = r->screenRect();
  Vec2 from = rect.center();
  // On a page scroller as wide as the rectangle, 0.6 of the width takes page 1 to position 1.6,
  // which rounds to page 2 on release.
  Vec2 to{from.x - c.value.x * rect.w * 0.6f, from.y};
  Input& input = world.system<Input>();
  int id = nextPointer_++;
  input.pointerDown(id, from);
  input.pointerMove(id, {(from.x + to.x) * 0.5f, from.y});
  input.pointerMove(id, to);
  pendingUps_.push_back({id, to});
}

void InputScript::feed(World& world, double elapsed) {
  Input& input = world.system<Input>();
  // A tap still under way (down last frame) holds the awaits back: its click may change what shows.
  bool tapping = !pendingUps_.empty();
  // Old taps are lifted before new commands run, so a press due now on the same control comes
  // after the previous one has ended.
  for (auto& u : pendingUps_) input.pointerUp(u.pointer, u.at);
  pendingUps_.clear();
  // The small slack makes up for rounding in a summed clock: ten steps of 0.1 add up to slightly
  // less than 1, yet a command at 1 should run then.
  while (next_ < commands_.size() && commands_[next_].time <= elapsed + 1e-9) {
    const Command& c = commands_[next_++];
    if (c.verb == "joystick") {
      joystick(world, c.value, c.line);
    } else if (c.verb == "press") {
      if (auto at = centreOf(world, c.target, c.line)) tap(world, *at);
    } else if (c.verb == "await") {
      awaiting_.push_back(c);
    } else if (c.verb == "hold") {
      if (auto at = centreOf(world, c.target, c.line)) {
        int id = nextPointer_++;
        input.pointerDown(id, *at);
        held_.push_back({c.target, id, *at});
      }
    } else if (c.verb == "release") {
      // Lifts the oldest hold on that path only; a path held twice needs two releases, and one not
      // held is passed over silently.
      for (auto it = held_.begin(); it != held_.end(); ++it)
        if (it->target == c.target) {
          input.pointerUp(it->pointer, it->at);
          held_.erase(it);
          break;
        }
    } else if (c.verb == "slider") {
      slider(world, c);
    } else if (c.verb == "swipe") {
      swipe(world, c);
    } else if (c.verb == "clock") {
      if (clockJump_)
        clockJump_(c.value.x);
      else
        Log::warning("input script line " + std::to_string(c.line) + ": nothing here moves the wall clock");
    } else if (c.verb == "keydown" || c.verb == "keyup") {
      // Dereferenced unchecked because parse() accepts only names that keyNamed() knows.
      Key k = *keyNamed(c.target);
      if (c.verb == "keydown")
        input.keyDown(k);
      else
        input.keyUp(k);
    }
  }
  if (!tapping) tapAwaited(world);
}

}  // namespace sw
