#include "engine/ui/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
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
constexpr int kStickPointer = 1;

std::optional<Key> keyNamed(const std::string& n) {
  const auto& names = EnumNames<Key>::names();
  for (int i = 0; i < kKeyCount; ++i)
    if (n == names[static_cast<size_t>(i)]) return static_cast<Key>(i);
  return std::nullopt;
}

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
  InputScript s;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    Command c;
    c.line = number;
    if (!(words >> c.time)) {
      std::string rest;
      if (std::istringstream(line) >> rest)
        throw std::runtime_error("input script line " + std::to_string(number) + ": expected a time");
      continue;
    }
    auto fail = [&](const std::string& why) {
      throw std::runtime_error("input script line " + std::to_string(number) + ": " + why);
    };
    if (!(words >> c.verb)) fail("expected a command after the time");
    if (c.verb == "joystick") {
      if (!(words >> c.value.x >> c.value.y)) fail("joystick takes two numbers");
      if (c.value.x < -1 || c.value.x > 1 || c.value.y < -1 || c.value.y > 1)
        fail("joystick values go from -1 to 1");
    } else if (c.verb == "hold" || c.verb == "release" || c.verb == "press" || c.verb == "await") {
      if (!(words >> c.target)) fail(c.verb + " needs an object path");
    } else if (c.verb == "slider") {
      if (!(words >> c.target >> c.value.x)) fail("slider needs an object path and a value");
    } else if (c.verb == "swipe") {
      std::string dir;
      if (!(words >> c.target >> dir) || (dir != "left" && dir != "right")) fail("expected swipe PATH left or right");
      c.value.x = dir == "left" ? 1 : -1;
    } else if (c.verb == "clock") {
      std::string amount;
      if (!(words >> amount) || amount.empty() || amount[0] != '+') fail("expected clock +SECONDS");
      try {
        size_t used = 0;
        c.value.x = std::stof(amount.substr(1), &used);
        if (used + 1 != amount.size() || !(c.value.x >= 0)) fail("expected clock +SECONDS");
      } catch (const std::logic_error&) {
        fail("expected clock +SECONDS");
      }
    } else if (c.verb == "key") {
      std::string dir;
      if (!(words >> dir >> c.target) || (dir != "down" && dir != "up"))
        fail("expected key down NAME or key up NAME");
      if (!keyNamed(c.target)) fail("unknown key " + c.target);
      c.verb = dir == "down" ? "keydown" : "keyup";
    } else {
      fail("unknown command " + c.verb);
    }
    std::string extra;
    if (words >> extra) fail("unexpected \"" + extra + "\"");
    if (!s.commands_.empty() && c.time < s.commands_.back().time) fail("times must not go backwards");
    s.commands_.push_back(c);
  }
  return s;
}

InputScript InputScript::load(const std::string& path) {
  std::ifstream f(path);
  if (!f) throw std::runtime_error("cannot read input script " + path);
  std::stringstream ss;
  ss << f.rdbuf();
  return parse(ss.str());
}

std::optional<Vec2> InputScript::centreOf(World& world, const std::string& path, int line) {
  GameObject* g = findPath(world, path);
  UIRect* r = g ? g->getComponent<UIRect>() : nullptr;
  if (!r) {
    Log::warning("input script line " + std::to_string(line) + ": no on-screen control at " + path);
    return std::nullopt;
  }
  return r->screenRect().center();
}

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
  float range = stick->handleRange * area->scale();
  input.pointerMove(kStickPointer, stickOrigin_ + v * range);
}

void InputScript::tap(World& world, Vec2 at) {
  int id = nextPointer_++;
  world.system<Input>().pointerDown(id, at);
  pendingUps_.push_back({id, at});
}

void InputScript::tapAwaited(World& world) {
  for (auto w = awaiting_.begin(); w != awaiting_.end(); ++w) {
    GameObject* g = findPath(world, w->target);
    UIRect* r = g && g->activeInHierarchy() ? g->getComponent<UIRect>() : nullptr;
    if (!r) continue;
    Vec2 at = r->screenRect().center();
    UIRect* hit = UIHitTest::topmost(world, at);
    UIControl* control = hit ? hit->getComponentInParent<UIControl>() : nullptr;
    if (!control) continue;
    uint64_t id = control->gameObject().id();
    if (std::find(awaitTapped_.begin(), awaitTapped_.end(), id) != awaitTapped_.end()) continue;
    awaitTapped_.push_back(id);
    tap(world, at);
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
  for (auto& u : pendingUps_) input.pointerUp(u.pointer, u.at);
  pendingUps_.clear();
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
